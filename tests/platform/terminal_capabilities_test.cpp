// What the program decides about each terminal type, read from the
// installed terminfo entries (ncurses-base and ncurses-term), and what the
// environment changes in it.
#include "platform/terminal/terminal_capabilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/key.h"

namespace varnethil {
namespace {

// One answer of the reader: `problem` carries the refusal when `ok` is false, and the tests print
// it when a terminal they need is refused.
struct Read {
  bool ok;
  std::string problem;
  TerminalCapabilities capabilities;
};

// Read as the program reads it, on a file that is no terminal: the entry and
// the environment alone decide.
Read read(const TerminalEnvironment& environment) {
  // Starting from false and empty values means that whatever the call leaves alone shows up as a
  // default, not as garbage.
  Read result{false, {}, {}};
  const int fd = ::open("/dev/null", O_RDWR);
  result.ok = read_terminal_capabilities(environment, fd, result.capabilities, result.problem);
  ::close(fd);
  return result;
}

// Sets TERM alone and leaves every other field at its default, so a test states just what it
// changes. The optional keeps an unset TERM apart from an empty one.
TerminalEnvironment with_term(std::optional<std::string> term) {
  TerminalEnvironment environment;
  environment.term = std::move(term);
  return environment;
}

// The rows below fill these fields by position, so a field added anywhere but at the end shifts
// the meaning of every full row. Rows for refused terminals stop after `problem`; the defaults
// that fill their remaining fields are never compared.
struct TermCase {
  const char* name;
  std::optional<std::string> term;
  const char* problem;  // the refusal, or nullptr when the terminal is used
  // Also settles the expected palette and the expected `sound.console`, which have no fields of
  // their own here.
  bool console = false;
  ColourDepth depth = ColourDepth::kNone;
  // Not to be derived from the depth: kitty has 256 colours and still expects false.
  bool erases_in_background = false;
  bool alternate_screen = false;
  bool cursor_visibility = false;  // can hide and show the cursor
  bool bracketed_paste = false;
  bool flash_reverses_video = false;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TermCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const TermCase& c, std::ostream* out) { *out << c.name; }

// The first field becomes part of a test name, where only letters, digits and underscores belong,
// hence "linux_16color" beside the type "linux-16color". Names must also be unique. An empty TERM
// and an unset one expect the same refusal.
const TermCase kTermCases[] = {
    {"linux", "linux", nullptr, true, ColourDepth::kEight, true, false, true, false, true},
    {"linux_16color", "linux-16color", nullptr, true, ColourDepth::kSixteen, true, false, true, false, true},
    {"xterm", "xterm", nullptr, false, ColourDepth::kEight, true, true, true, true, true},
    {"xterm_256color", "xterm-256color", nullptr, false, ColourDepth::k256, true, true, true, true, true},
    {"screen", "screen", nullptr, false, ColourDepth::kEight, false, true, true, false, false},
    {"tmux_256color", "tmux-256color", nullptr, false, ColourDepth::k256, false, true, true, true, false},
    {"vt100", "vt100", nullptr, false, ColourDepth::kNone, false, false, false, false, false},
    {"rxvt_unicode_256color", "rxvt-unicode-256color", nullptr, false, ColourDepth::k256, true, true, true, false,
     true},
    {"st_256color", "st-256color", nullptr, false, ColourDepth::k256, true, true, true, true, true},
    {"kitty", "kitty", nullptr, false, ColourDepth::k256, false, true, true, true, true},
    {"dumb", "dumb", "terminal type 'dumb' cannot place the cursor"},
    {"unknown", "no-such-terminal", "terminal type 'no-such-terminal' is not known"},
    // Whatever TERM holds reaches the terminal only quoted, and cut.
    {"escapes", "\x1b]2;owned\x07\x1b[2J", "terminal type $'\\e]2;owned\\x07\\e[2J' is not known"},
    {"long", std::string(100, 'v'), "terminal type 'vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv'... is not known"},
    {"empty", "", "TERM is not set"},
    {"unset", std::nullopt, "TERM is not set"},
};

class EachTerm : public ::testing::TestWithParam<TermCase> {};

TEST_P(EachTerm, DecidesWhatTheProgramActsOn) {
  const TermCase& c = GetParam();
  const Read got = read(with_term(c.term));
  // For a refused terminal just the message counts. The capabilities are not looked at, so nothing
  // is promised about what they hold after a refusal.
  if (c.problem != nullptr) {
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.problem, c.problem);
    return;
  }
  // Fatal, because the checks below would otherwise compare capabilities that were never filled
  // and bury the real reason.
  ASSERT_TRUE(got.ok) << got.problem;
  const TerminalCapabilities& value = got.capabilities;
  EXPECT_EQ(value.console, c.console);
  EXPECT_EQ(value.sound.console, c.console) << "the tones decide by the same rule";
  EXPECT_EQ(value.palette, c.console ? AnsiPalette::kVga : AnsiPalette::kXterm);
  EXPECT_EQ(value.depth, c.depth);
  EXPECT_EQ(value.codes.erases_in_background, c.erases_in_background);
  // Enter and leave are held to the same flag one by one, so an entry that could switch to the
  // alternate screen but not back would fail.
  EXPECT_EQ(!value.codes.enter_screen.empty(), c.alternate_screen);
  EXPECT_EQ(!value.codes.leave_screen.empty(), c.alternate_screen);
  EXPECT_EQ(!value.codes.hide_cursor.empty() && !value.codes.show_cursor.empty(), c.cursor_visibility);
  EXPECT_EQ(!value.paste_on.empty(), c.bracketed_paste);
  // Paste mode can be switched off exactly when it can be switched on, so it is never left on for
  // lack of a string.
  EXPECT_EQ(value.paste_on.empty(), value.paste_off.empty());
  EXPECT_EQ(value.sound.flash_reverses_video, c.flash_reverses_video);
  // Every terminal here places the cursor and clears; none is sent a delay.
  EXPECT_FALSE(value.codes.move(4, 9).empty());
  EXPECT_FALSE(value.codes.clear_all.empty());
  // "$<" opens a terminfo delay, such as "$<2>" for two milliseconds. It is markup for tputs; sent
  // as it is, it would appear on the screen as text.
  for (const std::string* text : {&value.codes.reset, &value.codes.clear_all, &value.codes.erase_below,
                                  &value.codes.bold, &value.codes.reverse, &value.flash})
    EXPECT_EQ(text->find("$<"), std::string::npos) << *text;
  EXPECT_EQ(value.codes.move(4, 9).find("$<"), std::string::npos);
  // The common sequences, then the entry's own keys.
  ASSERT_GT(value.keys.size(), common_key_sequences().size());
  // The strict comparison above demands at least one key beyond the common ones, and also makes
  // sure that `keys` is not empty before front() is called.
  EXPECT_EQ(value.keys.front().first, common_key_sequences().front().sequence);
}

INSTANTIATE_TEST_SUITE_P(Terms, EachTerm, ::testing::ValuesIn(kTermCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalCapabilities, VtHundredsDelaysAreDropped) {
  const Read got = read(with_term("vt100"));
  ASSERT_TRUE(got.ok);
  EXPECT_EQ(got.capabilities.codes.reset, "\x1b[m\x0f");  // "\E[m^O$<2>" in the entry
  // move() counts from zero while the terminal counts from one, so (0, 0) comes out as row 1,
  // column 1.
  EXPECT_EQ(got.capabilities.codes.move(0, 0), "\x1b[1;1H");
}

TEST(TerminalCapabilities, LineDrawingFollowsTheEntrysPairsElseAsciiStandIns) {
  // vt100 pairs every letter with itself in the alternate set.
  const Read vt100 = read(with_term("vt100"));
  ASSERT_TRUE(vt100.ok);
  // Terminfo names line pieces by their vt100 letters: 'q' is the horizontal line, 'x' the
  // vertical one and 'l' the upper left corner.
  EXPECT_EQ(vt100.capabilities.codes.line_drawing['q'].character, 'q');
  EXPECT_TRUE(vt100.capabilities.codes.line_drawing['q'].alternate);
  EXPECT_FALSE(vt100.capabilities.codes.line_drawing_ready.empty());
  // ansi.sys-like entries without acsc draw lines with ASCII.
  const Read plain = read(with_term("ansi-mini"));
  ASSERT_TRUE(plain.ok) << plain.problem;
  EXPECT_EQ(plain.capabilities.codes.line_drawing['q'].character, '-');
  EXPECT_FALSE(plain.capabilities.codes.line_drawing['q'].alternate);
  EXPECT_EQ(plain.capabilities.codes.line_drawing['x'].character, '|');
  EXPECT_EQ(plain.capabilities.codes.line_drawing['l'].character, '+');
}

TEST(TerminalCapabilities, TheEnvironmentDecidesColoursDelayLocaleAndSound) {
  // `set` is a plain function pointer, so the lambdas in the table cannot capture anything.
  struct Case {
    const char* name;
    void (*set)(TerminalEnvironment&);
    ColourDepth depth;
    int escape_delay_ms;
    bool unicode;
  };
  // An empty NO_COLOR counts as unset and leaves 256 colours; "1" takes them all away. ESCDELAY is
  // in milliseconds: "250" gives 250, while "soon" falls back to the default.
  const Case cases[] = {
      {"as found", [](TerminalEnvironment&) {}, ColourDepth::k256, kDefaultEscapeDelayMs, true},
      {"NO_COLOR set", [](TerminalEnvironment& e) { e.no_color = "1"; }, ColourDepth::kNone, kDefaultEscapeDelayMs,
       true},
      {"NO_COLOR empty", [](TerminalEnvironment& e) { e.no_color = ""; }, ColourDepth::k256, kDefaultEscapeDelayMs,
       true},
      {"ESCDELAY", [](TerminalEnvironment& e) { e.escdelay = "250"; }, ColourDepth::k256, 250, true},
      {"ESCDELAY not a number", [](TerminalEnvironment& e) { e.escdelay = "soon"; }, ColourDepth::k256,
       kDefaultEscapeDelayMs, true},
      {"not UTF-8", [](TerminalEnvironment& e) { e.utf8_locale = false; }, ColourDepth::k256, kDefaultEscapeDelayMs,
       false},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no setting carries over into the next one.
    TerminalEnvironment environment = with_term("xterm-256color");
    c.set(environment);
    const Read got = read(environment);
    ASSERT_TRUE(got.ok) << c.name;
    EXPECT_EQ(got.capabilities.depth, c.depth) << c.name;
    EXPECT_EQ(got.capabilities.escape_delay_ms, c.escape_delay_ms) << c.name;
    EXPECT_EQ(got.capabilities.unicode, c.unicode) << c.name;
  }

  // Each text field gets a value of its own, so two fields swapped on the way into the sound
  // environment would be noticed.
  TerminalEnvironment environment = with_term("linux");
  environment.sound_choice = "flash";
  environment.pulse_server = "unix:/run/pulse";
  environment.xdg_runtime_dir = "/run/user/7";
  environment.ssh_connection = "10.0.0.1 5000 10.0.0.2 22";
  environment.ssh_tty = "/dev/pts/4";
  environment.on_virtual_console = true;
  const Read got = read(environment);
  ASSERT_TRUE(got.ok);
  const SoundEnvironment& sound = got.capabilities.sound;
  EXPECT_EQ(sound.sound_choice, "flash");
  EXPECT_EQ(sound.pulse_server, "unix:/run/pulse");
  EXPECT_EQ(sound.xdg_runtime_dir, "/run/user/7");
  EXPECT_EQ(sound.ssh_connection, "10.0.0.1 5000 10.0.0.2 22");
  EXPECT_EQ(sound.ssh_tty, "/dev/pts/4");
  // Handed over from the environment, whereas `console` on the next line follows from the terminal
  // type: the "linux" case in the table above expects it without this flag being set.
  EXPECT_TRUE(sound.on_virtual_console);
  EXPECT_TRUE(sound.console);
}

// The window title as the installed entries and VARNETHIL_TITLE decide it.
TEST(TerminalCapabilities, TheTitleFollowsTheEntrysAlternateScreenTermAndSetting) {
  // An alternate screen alone does not earn a title: rxvt-unicode-256color and st-256color have
  // one and still expect kNone. The setting overrides the choice both ways: "off" silences
  // xterm-256color, and "on" takes screen from kNone to kProgramPushes.
  const struct {
    const char* term;
    std::optional<std::string> setting;
    TitleStack stack;
  } cases[] = {
      {"xterm-256color", std::nullopt, TitleStack::kTerminfoPushes},
      {"xterm", std::nullopt, TitleStack::kTerminfoPushes},
      {"mlterm", std::nullopt, TitleStack::kProgramPushes},
      {"xterm-256color", "off", TitleStack::kNone},
      {"tmux-256color", std::nullopt, TitleStack::kProgramPushes},
      {"kitty", std::nullopt, TitleStack::kProgramPushes},
      {"screen", std::nullopt, TitleStack::kNone},
      {"screen", "on", TitleStack::kProgramPushes},
      {"linux", std::nullopt, TitleStack::kNone},
      {"rxvt-unicode-256color", std::nullopt, TitleStack::kNone},
      {"st-256color", std::nullopt, TitleStack::kNone},
  };
  for (const auto& c : cases) {
    TerminalEnvironment environment = with_term(c.term);
    // nullopt stands for a variable that is not set, which leaves the decision to the terminal
    // type and its entry.
    environment.title_setting = c.setting;
    const Read got = read(environment);
    ASSERT_TRUE(got.ok) << c.term;
    EXPECT_EQ(got.capabilities.title_stack, c.stack) << c.term << " " << c.setting.value_or("unset");
  }
}

}  // namespace
}  // namespace varnethil
