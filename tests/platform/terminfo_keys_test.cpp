// The keys as the program decodes them under each terminal type: the
// entry's definitions, read into the terminal's capabilities, given to the
// decoder. The
// end-to-end key walk runs the first table through tmux too.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/key.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_capabilities.h"

namespace varnethil {
namespace {

using namespace scan_codes;
using Keys = std::vector<Key>;

// Checks that the byte sequences a terminal sends come out as the intended keys under a given
// terminal type. Each case carries a terminal type, the bytes and the keys expected, and one
// parameterized test body serves both tables. For a case, the definitions read for the terminal
// type go into a fresh decoder, then the bytes are fed in, the clock is moved on and the keys
// taken out are compared. One table is crossed with several terminal types; the other pairs each
// sequence with the one type that defines it.
Keys scan(std::uint8_t code) { return {Key::ext(code)}; }
Keys ch(char c) { return {Key::ch(c)}; }

// A decoder set up as the program sets it up for `term`: read on a file
// that is no terminal, as the entry alone decides the keys.
::testing::AssertionResult decoder_for(const char* term, KeyDecoder& decoder) {
  TerminalEnvironment environment;
  environment.term = term;
  // A descriptor on the null device gives end of file on reads and swallows writes, so no
  // terminal's answer can add to what the entry says.
  const int fd = ::open("/dev/null", O_RDWR);
  TerminalCapabilities capabilities;
  std::string problem;
  const bool read = read_terminal_capabilities(environment, fd, capabilities, problem);
  ::close(fd);
  if (!read) return ::testing::AssertionFailure() << problem;
  // Adds to the decoder the caller passed in, so definitions from two calls would mix; the test
  // body makes a new decoder for each case.
  for (const auto& [sequence, key] : capabilities.keys) decoder.define(sequence, key);
  return ::testing::AssertionSuccess();
}

Keys decode(KeyDecoder& decoder, const std::string& bytes) {
  // The times are in milliseconds and 1000 is just a starting point. Moving the clock on by the
  // full escape delay settles input that could still be the start of a longer sequence, so nothing
  // is left waiting when the keys are taken.
  decoder.feed(bytes, 1000);
  decoder.advance(1000 + kDefaultEscapeDelayMs);
  // Every key is collected, not just the first: a sequence broken up into Escape, '[' and 'A'
  // gives three keys and fails against the single one expected.
  Keys out;
  while (decoder.has_key()) out.push_back(decoder.take_key());
  return out;
}

struct TermKey {
  const char* term;
  const char* name;
  // Made from a literal, so it ends at the first NUL. The vt52 arrows are written with \033
  // because a hex escape has no length limit: in "\x1bA" the A would be read as one more hex
  // digit.
  std::string bytes;
  Keys expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TermKey. A failure then names the key and the terminal type.
void PrintTo(const TermKey& c, std::ostream* out) { *out << c.name << " under " << c.term; }

// GoogleTest wants names of letters, digits and underscores, unique within one instantiation: Up
// under xterm-256color becomes Up_xterm_256color. Two rows with the same name and terminal type
// would therefore collide.
std::string test_name(const ::testing::TestParamInfo<TermKey>& info) {
  std::string name = std::string(info.param.name) + "_" + info.param.term;
  for (char& c : name)
    if (c == '-' || c == '.') c = '_';
  return name;
}

class KeysUnderTerm : public ::testing::TestWithParam<TermKey> {};

TEST_P(KeysUnderTerm, DecodeAsTheirKey) {
  KeyDecoder decoder;
  // Stops the case if the entry cannot be read, showing the reader's own message, since a decoder
  // without the definitions would only give misleading mismatches.
  ASSERT_TRUE(decoder_for(GetParam().term, decoder));
  EXPECT_EQ(decode(decoder, GetParam().bytes), GetParam().expected);
}

// What terminals send for the keys the screens use, whichever terminal type
// the program was told: no entry's own definitions may hide them.
struct Variant {
  const char* name;
  std::string bytes;
  Keys expected;
};
// The kF1 + n rows rely on F1 to F10 having consecutive codes, so F5 is kF1 + 4. AltX and CtrlUp
// expect exactly one unknown key: the sequence must be consumed whole, neither spilling letters
// nor passing for a plain Up.
const Variant kVariants[] = {
    {"HomeCsi", "\x1b[H", scan(kHome)},
    {"HomeTilde", "\x1b[1~", scan(kHome)},
    {"HomeSs3", "\x1bOH", scan(kHome)},
    {"HomeRxvt", "\x1b[7~", scan(kHome)},
    {"EndCsi", "\x1b[F", scan(kEnd)},
    {"EndTilde", "\x1b[4~", scan(kEnd)},
    {"EndSs3", "\x1bOF", scan(kEnd)},
    {"EndRxvt", "\x1b[8~", scan(kEnd)},
    {"Up", "\x1b[A", scan(kUp)},
    {"UpApplication", "\x1bOA", scan(kUp)},
    {"Down", "\x1b[B", scan(kDown)},
    {"DownApplication", "\x1bOB", scan(kDown)},
    {"Right", "\x1b[C", scan(kRight)},
    {"RightApplication", "\x1bOC", scan(kRight)},
    {"Left", "\x1b[D", scan(kLeft)},
    {"LeftApplication", "\x1bOD", scan(kLeft)},
    {"PageUp", "\x1b[5~", scan(kPageUp)},
    {"PageDown", "\x1b[6~", scan(kPageDown)},
    {"Delete", "\x1b[3~", scan(kDelete)},
    {"Insert", "\x1b[2~", scan(kInsert)},
    {"F1", "\x1bOP", scan(kF1)},
    {"F2", "\x1bOQ", scan(kF1 + 1)},
    {"F3", "\x1bOR", scan(kF1 + 2)},
    {"F4", "\x1bOS", scan(kF1 + 3)},
    {"F1Console", "\x1b[[A", scan(kF1)},
    {"F5", "\x1b[15~", scan(kF1 + 4)},
    {"F6", "\x1b[17~", scan(kF1 + 5)},
    {"F7", "\x1b[18~", scan(kF1 + 6)},
    {"F8", "\x1b[19~", scan(kF1 + 7)},
    {"F9", "\x1b[20~", scan(kF1 + 8)},
    {"F10", "\x1b[21~", scan(kF10)},
    {"F11", "\x1b[23~", scan(kF11)},
    {"F12", "\x1b[24~", scan(kF12)},
    {"ShiftTab", "\x1b[Z", scan(kShiftTab)},
    {"Tab", "\t", ch('\t')},
    {"Backspace127", "\x7f", ch('\b')},
    {"Backspace8", "\x08", ch('\b')},
    {"EnterCr", "\r", ch('\r')},
    {"KeypadEnter", "\x1bOM", ch('\r')},
    {"AltX", "\x1bx", scan(kUnknown)},
    {"CtrlUp", "\x1b[1;5A", scan(kUnknown)},
    {"CtrlS", "\x13", ch('\x13')},
    {"CtrlQ", "\x11", ch('\x11')},
    {"CtrlV", "\x16", ch('\x16')},
    {"CtrlO", "\x0f", ch('\x0f')},
};

// Gives every variant once for each type, 45 variants under six types making 270 cases. TermKey
// keeps only the pointer to the type's name, so the names must outlive the tests, as string
// literals do.
std::vector<TermKey> variants_under(std::initializer_list<const char*> terms) {
  std::vector<TermKey> cases;
  for (const char* term : terms)
    for (const Variant& variant : kVariants) cases.push_back({term, variant.name, variant.bytes, variant.expected});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Variants, KeysUnderTerm,
                         ::testing::ValuesIn(variants_under({"xterm-256color", "screen", "linux", "vt100",
                                                             "tmux-256color", "rxvt-unicode"})),
                         test_name);

// Sequences that only the terminal's entry tells: without the probe each
// would be an unknown key.
const TermKey kEntryOnly[] = {
    {"linux", "ShiftTab", "\x1b\t", scan(kShiftTab)}, {"vt52", "Up", "\033A", scan(kUp)},
    {"vt52", "Down", "\033B", scan(kDown)},           {"vt52", "Right", "\033C", scan(kRight)},
    {"vt52", "Left", "\033D", scan(kLeft)},           {"vt52", "F1", "\x1bP", scan(kF1)},
    {"sun", "Home", "\x1b[214z", scan(kHome)},        {"sun", "End", "\x1b[220z", scan(kEnd)},
    {"sun", "PageUp", "\x1b[216z", scan(kPageUp)},    {"sun", "PageDown", "\x1b[222z", scan(kPageDown)},
    {"sun", "Insert", "\x1b[247z", scan(kInsert)},    {"sun", "F1", "\x1b[224z", scan(kF1)},
    {"sun", "F12", "\x1b[235z", scan(kF12)},          {"cons25", "F1", "\x1b[M", scan(kF1)},
    {"cons25", "F10", "\x1b[V", scan(kF10)},          {"cons25", "F12", "\x1b[X", scan(kF12)},
    {"cons25", "PageUp", "\x1b[I", scan(kPageUp)},    {"cons25", "PageDown", "\x1b[G", scan(kPageDown)},
    {"cons25", "Insert", "\x1b[L", scan(kInsert)},    {"mach-gnu", "End", "\x1b[Y", scan(kEnd)},
    {"mach-gnu", "PageUp", "\x1b[V", scan(kPageUp)},  {"mach-gnu", "PageDown", "\x1b[U", scan(kPageDown)},
    {"mach-gnu", "Insert", "\x1b[@", scan(kInsert)},  {"mach-gnu", "F10", "\x1bOY", scan(kF10)},
};

// The same bytes can mean different keys here: "\x1b[V" is F10 under cons25 but PageUp under
// mach-gnu, so no single fixed table could satisfy all rows.
INSTANTIATE_TEST_SUITE_P(EntryOnly, KeysUnderTerm, ::testing::ValuesIn(kEntryOnly), test_name);

}  // namespace
}  // namespace varnethil
