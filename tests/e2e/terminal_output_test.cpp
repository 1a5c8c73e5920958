// The output judge itself: it must refuse what a terminal does not know.
#include <gtest/gtest.h>

#include "e2e/terminal_output.h"

namespace varnethil::e2e {
namespace {

struct OutputCase {
  const char* term;
  std::string bytes;
  bool utf8;
  bool allowed;
};

TEST(TerminalOutputJudge, AllowsTheEntrysOwnSequencesOnly) {
  const OutputCase cases[] = {
      {"xterm-256color", "\x1b[?1049h\x1b[1;1H\x1b[38;5;227m\x1b[48;5;19mAbc\x1b(0lqk\x1b(B\x07", false, true},
      {"xterm-256color", "caf\xc3\xa9", true, true},
      {"xterm-256color", "caf\xc3\xa9", false, false},   // not ASCII outside UTF-8
      {"xterm-256color", "bad \xc3 byte", true, false},  // not UTF-8 either
      {"vt100",
       "\x1b[7m\x1b[1mX\x1b[m\x0e"
       "q\x0f",
       false, true},
      {"vt100", "\x1b[38;5;227mX", false, false},    // no colours there
      {"vt100", "\x1b[?1049h", false, false},        // no alternate screen
      {"linux", "\x1b[10;5000]\x07", false, false},  // the console's bell pitch is not in its entry
      {"screen", "\x1b[1;5A", false, false},
      {"xterm", "\x1b[33m\x1b[44m\x1b[1m", false, true},
      {"xterm", "\x1b[93m", false, false},  // eight colours only
      {"xterm", "a\x01z", false, false},    // a stray control byte
  };
  for (const OutputCase& c : cases) {
    const TerminfoShapes shapes(c.term);
    ASSERT_TRUE(shapes.known()) << c.term;
    EXPECT_EQ(first_foreign_output(c.bytes, shapes, c.utf8).empty(), c.allowed) << c.term << " " << c.bytes;
  }
}

}  // namespace
}  // namespace varnethil::e2e
