// Terminals the program refuses: one it does not control (setsid), another
// terminal on its standard output, and a TERM it cannot use. Each is refused
// before anything is written to either terminal, with TERM quoted as any
// other outside text is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "e2e/party_fixture.h"
#include "e2e/program_run.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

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

// What reached a pseudo-terminal's other end so far.
std::string pending(int master) {
  std::string bytes;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

class Refused : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnethil-refused-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write_party_file(dir_ / "party.sav", sample_party());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// The program on its own controlling terminal, its standard output (or
// input) sent to a second terminal, as another user's would be: neither
// terminal gets a byte or a changed mode.
TEST_F(Refused, AStreamOnAnotherTerminalLeavesBothUntouched) {
  for (const char* redirect : {">", "<"}) {
    SCOPED_TRACE(redirect);
    int master = -1, other = -1;
    winsize size{25, 80, 0, 0};
    ASSERT_EQ(::openpty(&master, &other, nullptr, nullptr, &size), 0);
    termios other_before{};
    ASSERT_EQ(::tcgetattr(other, &other_before), 0);
    const std::string other_name = ::ttyname(other);
    const ProgramRun run = run_command(
        dir_, {"sh", "-c", "VARNETHIL_SOUND=bell exec \"$VARNETHIL\" " + std::string(redirect) + other_name},
        Input::kTerminal);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnethil: the terminal is not this process's controlling terminal\n");
    EXPECT_EQ(run.out, "") << "the program's own terminal was written to";
    EXPECT_TRUE(run.modes_kept) << "the program's own terminal changed its modes";
    EXPECT_EQ(pending(master), "") << "the other terminal was written to";
    termios other_after{};
    ASSERT_EQ(::tcgetattr(other, &other_after), 0);
    EXPECT_EQ(std::memcmp(&other_before, &other_after, sizeof other_before), 0) << "the other terminal's modes changed";
    ::close(other);
    ::close(master);
  }
}

TEST_F(Refused, ATermItCannotUseIsNamedQuotedAndNothingElseIsWritten) {
  struct TermCase {
    std::string term;
    std::string problem;
  };
  const TermCase cases[] = {
      {"no-such-terminal", "terminal type 'no-such-terminal' is not known"},
      {"\x1b]2;owned\x07\x1b[2J", "terminal type $'\\e]2;owned\\x07\\e[2J' is not known"},
      {"dumb", "terminal type 'dumb' cannot place the cursor"},
  };
  for (const TermCase& c : cases) {
    SCOPED_TRACE(c.problem);
    const ProgramRun run = run_command(dir_, {"env", "TERM=" + c.term, VARNETHIL_PROGRAM}, Input::kTerminal);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "varnethil: " + c.problem + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.modes_kept);
  }
}

}  // namespace
}  // namespace varnethil::e2e
