#pragma once
// The terminal backend's hold on the terminal: taken when the program
// selects colour text, given back as it was found on every way out, let go
// and taken again around a suspend; the signals armed with what puts the
// terminal back meanwhile.

#include <termios.h>

#include <string>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal_hold.h"
#include "platform/tone_output.h"

namespace varnethil {

// The mode number read_video_config reports: the terminal as the user had
// it. Selecting it gives the terminal back.
constexpr int kTerminalAsFoundMode = -1;

class TerminalSession : public TerminalHold {
 public:
  // Keys typed during the load tones, before the terminal is taken, must not
  // echo onto the user's screen: from here on they do not, and every way out
  // puts the user's modes back, with what the tones change (the console's
  // bell).
  TerminalSession(const TerminalCapabilities& capabilities, TerminalOutput& output, ToneOutput& tones, int input_fd,
                  int output_fd);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  VideoConfig read_video_config() override;
  void set_video_mode(const VideoConfig& config) override;

  void take();
  // Gives the display and keyboard back to the user (idempotent).
  void give_back();
  // The last step out: also what the tones changed before the terminal was
  // ever taken (a missing party file).
  void end();
  // Acts on a suspend or resize asked for by its signal.
  void service();
  // service() has something to do: looked at with the flag signals held,
  // just before a wait.
  bool service_due() const;
  // The terminal has gone (hung up): keeps the unsaved edits, gives the
  // terminal back and ends as a hang-up does (status 129 where SIGHUP is
  // ignored).
  [[noreturn]] void input_lost();

 private:
  enum class Hold { kNotYetTaken, kHeld, kGivenBack };

  void give_back_before_taken();
  // The screen left for the shell, for good or for a suspend: the user's
  // screen and modes, unmarked pastes.
  void leave_screen(bool for_now);
  void suspend();
  void suspend_before_taken();
  // The program's modes and screen, marked pastes, the signals armed.
  void enter_screen();
  // Once: nothing but the program changes them afterwards.
  void install_signal_handlers();

  const TerminalCapabilities& capabilities_;
  TerminalOutput& output_;
  ToneOutput& tones_;
  int input_fd_, output_fd_;
  Hold hold_ = Hold::kNotYetTaken;
  UserModes user_modes_;
  termios shell_modes_{};
  std::string restore_bytes_;
  bool signal_handlers_installed_ = false;
};

}  // namespace varnethil
