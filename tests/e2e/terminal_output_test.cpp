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

TEST(TerminalOutputJudge, AllowsAPrintableWindowTitleOnlyWhereAsked) {
  const std::string title = "\x1b]2;varnethil: party.sav\x1b\\", push = "\x1b[22;0t", pop = "\x1b[23;0t";
  TerminfoShapes shapes("tmux-256color");
  ASSERT_TRUE(shapes.known());
  for (const std::string& bytes : {title, push, pop}) EXPECT_NE(first_foreign_output(bytes, shapes, true), "");
  shapes.allow_window_title();
  for (const std::string& bytes : {title, push, pop}) EXPECT_EQ(first_foreign_output(bytes, shapes, true), "");
  // A control byte in the title, or one ended by BEL, is still foreign.
  EXPECT_NE(first_foreign_output("\x1b]2;a\x01b\x1b\\", shapes, true), "");
  EXPECT_NE(first_foreign_output("\x1b]2;varnethil\a", shapes, true), "");
  EXPECT_NE(first_foreign_output("\x1b]0;varnethil\x1b\\", shapes, true), "");
}

}  // namespace
}  // namespace varnethil::e2e
