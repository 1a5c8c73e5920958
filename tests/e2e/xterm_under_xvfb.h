#pragma once
// xterm in its own session on a private X display, with the program in it,
// for the cases that read back what a user of Debian's xterm sees. No window
// manager: the window stands at the display's corner, with neither border
// nor scroll bar, so its 80x25 cells fill it exactly. The display, xterm and
// the case's directory (which holds a party.sav) go at the end.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace varnethil::e2e {

// Runs the shell command on a private X display of its own (xvfb-run, in a
// session of its own, its authority file at `auth`): the process to hand to
// stop_display. The command learns the display from $DISPLAY.
pid_t start_display(const std::filesystem::path& auth, const std::string& command);
// Ends the display, the command and all they started.
void stop_display(pid_t display);
// A shell command run on that display (its name as $DISPLAY gave it, with
// the authority file): its status, or what it printed.
int display_command(const std::string& display, const std::filesystem::path& auth, const std::string& command);
std::string display_output(const std::string& display, const std::filesystem::path& auth, const std::string& command);

class XtermDisplay : public ::testing::Test {
 protected:
  // Runs the program in xterm, in dir(), with `xterm_options` before its
  // -e, and the shell commands `after_program` (no single quotes) once the
  // program has ended. Call through ASSERT_NO_FATAL_FAILURE.
  void start_xterm(const std::string& xterm_options = "", const std::string& after_program = "");
  void TearDown() override;

  template <typename Condition>
  static bool wait_for(Condition condition, std::chrono::seconds deadline = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
  }

  // A command run on the display: its status, or what it printed.
  int x_command(const std::string& command) const;
  std::string x_output(const std::string& command) const;
  void press(const std::string& key) const { ASSERT_EQ(x_command("xdotool key " + key), 0) << key; }
  // Until the program has read every key sent and waits for the next.
  bool wait_for_key_read() const;

  std::filesystem::path dir_;
  pid_t xvfb_ = -1;
  std::string display_;
};

bool tool_installed(const std::string& name);

}  // namespace varnethil::e2e
