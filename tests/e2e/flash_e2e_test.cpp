// VARNETHIL_SOUND=flash: every tone is light, none is sound.
#include <gtest/gtest.h>

#include <string>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

// Counts matches that don't overlap, since each search resumes past the end of the last match:
// "aaa" holds "aa" once. The part must not be empty, or the search would never advance.
std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
  return found;
}

TEST(Flash, EachToneReversesTheTerminalForItsLengthAndRingsNoBell) {
  ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
  TmuxSession session;
  write_party_file(session.dir() / "party.sav", sample_party());
  session.start_program_logged({"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=flash"});
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  // The two load tones, then a refused key's.
  session.send_keys({"PageUp"});
  // Waits for the sequence that ends reverse video, not the one that starts it, so the third flash
  // is over before the log is copied and its starts are counted.
  ASSERT_TRUE(session.wait_until([&] { return count(session.output_log(), "\x1b[?5l") == 3; }))
      << count(session.output_log(), "\x1b[?5l") << " flashes";
  const std::string output = session.output_log();
  EXPECT_EQ(count(output, "\x1b[?5h"), 3u);
  // Compares only the first of each: the screen is reversed before it is first restored.
  EXPECT_LT(output.find("\x1b[?5h"), output.find("\x1b[?5l"));
  EXPECT_EQ(output.find('\a'), std::string::npos) << "a bell rang";
  EXPECT_EQ(session.pane_format("alternate_on"), "1");
}

}  // namespace
}  // namespace varnethil::e2e
