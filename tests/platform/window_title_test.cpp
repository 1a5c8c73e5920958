// Which terminals get a window title, and who keeps the user's meanwhile.
#include "platform/terminal/window_title.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace varnethil {
namespace {

// The alternate-screen strings of the entries as ncurses ships them.
constexpr const char* kXtermSmcup = "\x1b[?1049h\x1b[22;0;0t";
// CSI 22 t asks an xterm-like terminal to push its title and CSI 23 t to pop it. The next
// parameter picks the title: 0 both the icon's and the window's, 1 the icon's, 2 the window's.
constexpr const char* kXtermRmcup = "\x1b[?1049l\x1b[23;0;0t";
// Switching the alternate screen alone saves no title, so an entry with these strings does not
// count as pushing.
constexpr const char* kPlainSmcup = "\x1b[?1049h";
constexpr const char* kPlainRmcup = "\x1b[?1049l";

// `what` is also the test's name once case_name has turned spaces and punctuation into '_', so two
// rows must still differ after that: GoogleTest refuses duplicate names.
struct TitleCase {
  const char* what;
  const char* term;
  const char* smcup;
  const char* rmcup;
  const char* setting;  // VARNETHIL_TITLE, null when unset
  TitleStack expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in TitleCase's namespace.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.what; }

class TitleRule : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleRule, SetsATitleOnlyWhereTheUsersComesBack) {
  const TitleCase& c = GetParam();
  // Null becomes nullopt while "" stays a value, so unset and empty reach the rule as different
  // inputs.
  const std::optional<std::string> setting =
      c.setting != nullptr ? std::optional<std::string>(c.setting) : std::nullopt;
  EXPECT_EQ(title_stack_for(c.term, c.smcup, c.rmcup, setting), c.expected);
}

constexpr TitleStack kNone = TitleStack::kNone, kProgram = TitleStack::kProgramPushes,
                     kTerminfo = TitleStack::kTerminfoPushes;

// The rows also fix which input wins. "off" gives kNone even where the entry pushes; "on" lifts
// screen from kNone to kProgram but leaves xterm at kTerminfo, or its title would be pushed twice.
// mlterm has xterm's strings and still expects kProgram, so there the name outranks the entry.
// "\x1b[122;0t" contains the digits of 22;0t but is operation 122, and tmux-256color-mine shows
// that a known name at the start is not enough.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TitleRule,
    ::testing::Values(
        TitleCase{"xterm's entry pushes itself", "xterm-256color", kXtermSmcup, kXtermRmcup, nullptr, kTerminfo},
        TitleCase{"xterm 8 colours", "xterm", kXtermSmcup, kXtermRmcup, nullptr, kTerminfo},
        TitleCase{"xterm forced on pushes once", "xterm-256color", kXtermSmcup, kXtermRmcup, "on", kTerminfo},
        TitleCase{"xterm turned off", "xterm-256color", kXtermSmcup, kXtermRmcup, "off", kNone},
        TitleCase{"any TERM whose entry pushes", "somewhere", "\x1b[22;2t\x1b[?1049h", "\x1b[?1049l\x1b[23;2t", nullptr,
                  kTerminfo},
        TitleCase{"short form of the push", "somewhere", "\x1b[22;0t", "\x1b[23;0t", nullptr, kTerminfo},
        TitleCase{"an entry that pushes but never pops", "somewhere", kXtermSmcup, kPlainRmcup, nullptr, kNone},
        TitleCase{"the icon's title only", "somewhere", "\x1b[22;1t", "\x1b[23;1t", nullptr, kNone},
        TitleCase{"another operation", "somewhere", "\x1b[122;0t", "\x1b[123;0t", nullptr, kNone},
        TitleCase{"tmux", "tmux-256color", kPlainSmcup, kPlainRmcup, nullptr, kProgram},
        TitleCase{"tmux 8 colours", "tmux", kPlainSmcup, kPlainRmcup, nullptr, kProgram},
        TitleCase{"tmux direct colour", "tmux-direct", kPlainSmcup, kPlainRmcup, nullptr, kProgram},
        TitleCase{"tmux turned off", "tmux-256color", kPlainSmcup, kPlainRmcup, "off", kNone},
        TitleCase{"kitty", "xterm-kitty", kPlainSmcup, kPlainRmcup, nullptr, kProgram},
        TitleCase{"kitty's other name", "kitty", kPlainSmcup, kPlainRmcup, nullptr, kProgram},
        TitleCase{"mlterm, whose entry's push it ignores", "mlterm", kXtermSmcup, kXtermRmcup, nullptr, kProgram},
        TitleCase{"mlterm turned off", "mlterm-256color", kXtermSmcup, kXtermRmcup, "off", kNone},
        TitleCase{"screen, shared with tmux", "screen", kPlainSmcup, kPlainRmcup, nullptr, kNone},
        TitleCase{"screen 256 colours", "screen-256color", kPlainSmcup, kPlainRmcup, nullptr, kNone},
        TitleCase{"screen forced on", "screen", kPlainSmcup, kPlainRmcup, "on", kProgram},
        TitleCase{"the Linux console", "linux", "", "", nullptr, kNone},
        TitleCase{"the Linux console forced on", "linux", "", "", "on", kProgram},
        TitleCase{"rxvt-unicode keeps no stack", "rxvt-unicode-256color", kPlainSmcup, "\x1b[r\x1b[?1049l", nullptr,
                  kNone},
        TitleCase{"st keeps no stack", "st-256color", kPlainSmcup, kPlainRmcup, nullptr, kNone},
        TitleCase{"vt100", "vt100", "", "", nullptr, kNone},
        TitleCase{"a TERM that starts like tmux", "tmux-256color-mine", kPlainSmcup, kPlainRmcup, nullptr, kNone},
        TitleCase{"another setting means nothing", "screen", kPlainSmcup, kPlainRmcup, "yes", kNone},
        TitleCase{"an empty setting means nothing", "tmux", kPlainSmcup, kPlainRmcup, "", kProgram},
        TitleCase{"the setting in capitals means nothing", "tmux", kPlainSmcup, kPlainRmcup, "OFF", kProgram}),
    [](const auto& info) { return testing::case_name(info.param.what); });

TEST(TitleBytes, CarryOnlyPrintableAscii) {
  EXPECT_EQ(title_setting_bytes("varnethil: party.sav"), "\x1b]2;varnethil: party.sav\x1b\\");
  // ESC, BEL, 0x9c, the two bytes of a UTF-8 letter, the tab and DEL are dropped, while the
  // printable "]0;x" stays as text. A BEL or ESC left in could end the title early and have the
  // terminal act on what follows.
  EXPECT_EQ(title_setting_bytes("a\x1b]0;x\a\x9c\xc3\xa9\tb\x7f"), "\x1b]2;a]0;xb\x1b\\");
}

}  // namespace
}  // namespace varnethil
