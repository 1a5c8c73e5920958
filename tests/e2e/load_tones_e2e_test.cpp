// Keys typed and signals sent while the load tones sound, before the
// program has taken the terminal: nothing echoes onto the user's screen,
// the key still reaches the menu, and every way out leaves the user's modes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"};
constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";

class LoadTones : public EditingCase {
 protected:
  LoadTones() { environment = kEnvironment; }

  // Started with its output logged; returns once the first tone's bell is
  // out, so the load tones are sounding.
  void start_and_wait_for_the_first_tone() {
    session.start_program_logged(environment);
    ASSERT_TRUE(session.wait_until([&] { return session.output_log().find('\a') != std::string::npos; }))
        << session.capture_text();
  }

  // What the terminal carried before the program took it: its first
  // escape sequence (an echoed key shows as the text "^[").
  std::string before_the_screen() {
    const std::string log = session.output_log();
    return log.substr(0, log.find('\x1b'));
  }
};

TEST_F(LoadTones, DownTypedDuringThemMovesTheMenuAndEchoesNothing) {
  write_fixture();
  start_and_wait_for_the_first_tone();
  session.send_keys({"Down"});
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  ASSERT_TRUE(session.wait_until([&] { return menu_highlight_on(1); })) << session.capture_text();

  // Looked at while the menu is up: tmux would draw over an echo later.
  const std::string normal = session.capture_normal_screen();
  EXPECT_EQ(normal.find("[B"), std::string::npos) << normal;
  const std::string early = before_the_screen();
  EXPECT_TRUE(std::all_of(early.begin(), early.end(), [](char c) { return c == '\a'; }))
      << "before the screen: " << early;

  ASSERT_TRUE(quit_unchanged());
  ASSERT_EQ(session.wait_for_exit(), 0);
  ASSERT_TRUE(session.wait_for_wrapper_end());
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
}

TEST_F(LoadTones, MissingFileShowsItsMessageFirstAndLeavesEchoOn) {
  start_and_wait_for_the_first_tone();
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 1);
  ASSERT_TRUE(session.wait_for_wrapper_end());
  // The tone's bell, the message, then the reason from the error output.
  EXPECT_EQ(session.output_log(),
            "\a\r\nCannot open saved game file.\r\nvarnethil: party.sav: No such file or directory\r\n");
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
}

// The shell puts its own modes back at a stop; what is checked here is that
// the stop comes during the tones, not once the screen is up, and that after
// fg the program goes on to its menu with keys read as keys.
TEST_F(LoadTones, CtrlZDuringThemStopsAndFgGoesOnToTheMenu) {
  write_fixture();
  session.start_program_in_shell(environment, true);
  ASSERT_TRUE(session.wait_until([&] { return session.output_log().find('\a') != std::string::npos; }))
      << session.capture_text();
  session.send_keys({"C-z"});
  ASSERT_TRUE(session.wait_for_text("Stopped")) << session.capture_text();
  EXPECT_EQ(session.output_log().find(kAlternateScreenOn), std::string::npos) << "stopped only once the screen was up";
  session.continue_with_fg();
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  session.send_keys({"Down"});
  EXPECT_TRUE(session.wait_until([&] { return menu_highlight_on(1); })) << session.capture_text();
}

struct SignalCase {
  const char* name;
  int signal_number;
};
void PrintTo(const SignalCase& signal_case, std::ostream* out) { *out << signal_case.name; }

class SignalDuringLoadTones : public LoadTones, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalDuringLoadTones, EndsWithTheUsersModesBack) {
  write_fixture();
  start_and_wait_for_the_first_tone();
  ASSERT_NO_FATAL_FAILURE(end_by_signal(GetParam().signal_number));
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringLoadTones,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM}, SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Hangup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
