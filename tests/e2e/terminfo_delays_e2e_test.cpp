// Terminfo entries of old terminals ask for delays ("$<2>" in vt100's sgr0):
// the program sends none, on the way in, while drawing, and on the way out
// by a signal, whose restore bytes were read from the entry ahead.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

TEST(TerminfoDelays, NoneReachesTheScreenUpToAnEndBySignal) {
  ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
  for (const char* term : {"vt100", "vt102"}) {
    SCOPED_TRACE(term);
    TmuxSession session;
    write_party_file(session.dir() / "party.sav", sample_party());
    session.start_program_logged({std::string("TERM=") + term, "LC_ALL=C", "VARNETHIL_SOUND=none"});
    ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
    session.send_keys({"Down"});
    const auto pid = session.program_pid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, SIGTERM), 0);
    ASSERT_EQ(session.wait_for_exit(), 128 + SIGTERM);
    ASSERT_TRUE(session.wait_for_screen_given_back());
    // The restore bytes are the last the program writes.
    ASSERT_TRUE(session.wait_until([&] { return session.output_log().find("\x1b[m") != std::string::npos; }));
    const std::string log = session.output_log();
    EXPECT_EQ(log.find("$<"), std::string::npos)
        << log.substr(log.find("$<") == std::string::npos ? 0 : log.find("$<"));
    EXPECT_EQ(session.capture_text().find("$<"), std::string::npos) << session.capture_text();
  }
}

}  // namespace
}  // namespace varnethil::e2e
