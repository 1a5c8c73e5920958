// A terminal the program does not control (setsid): refused before anything
// is read or written to it.
#include <gtest/gtest.h>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

TEST(ControllingTerminal, AnotherSessionsTerminalIsRefusedUntouched) {
  ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
  TmuxSession session;
  write_party_file(session.dir() / "party.sav", sample_party());
  const std::vector<std::uint8_t> before = read_file_bytes(session.dir() / "party.sav");
  // The shell's session keeps the terminal; setsid -w gives the program a
  // session of its own on the same terminal. The load tones would ring.
  session.start_shell_command(std::string("stty -g >modes-before; VARNETHIL_SOUND=bell setsid -w ") +
                              VARNETHIL_PROGRAM + " 2>stderr.txt; echo $? >status; stty -g >modes-after");
  ASSERT_TRUE(session.wait_until([&] { return !session.file_text("modes-after").empty(); })) << session.capture_text();
  EXPECT_EQ(session.file_text("status"), "1\n");
  EXPECT_EQ(session.file_text("stderr.txt"), "varnethil: the terminal is not this process's controlling terminal\n");
  EXPECT_EQ(session.file_text("modes-after"), session.file_text("modes-before"));
  EXPECT_FALSE(session.bell_rang());
  EXPECT_FALSE(session.alternate_screen_on());
  EXPECT_EQ(read_file_bytes(session.dir() / "party.sav"), before);
}

}  // namespace
}  // namespace varnethil::e2e
