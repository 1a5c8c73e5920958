#include "platform/terminal/terminal_session.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "base/write_all.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_size.h"
#include "platform/unsaved_keeper.h"

namespace varnethil {

TerminalSession::TerminalSession(const TerminalCapabilities& capabilities, TerminalOutput& output, ToneOutput& tones,
                                 int input_fd, int output_fd)
    : capabilities_(capabilities), output_(output), tones_(tones), input_fd_(input_fd), output_fd_(output_fd) {
  // The modes are recorded first and the handlers armed with them.
  if (user_modes_.record(output_fd_)) {
    install_signal_handlers();
    // Copied: an empty view may hold no address at all, and the handler
    // copies from it.
    const std::string tone_restore(tones_.terminal_restore_bytes());
    terminal_signals::arm(output_fd_, user_modes_.recorded(), tone_restore);
    user_modes_.quiet();
  } else if (!tones_.terminal_restore_bytes().empty()) {
    install_signal_handlers();
    terminal_signals::arm_bytes_only(output_fd_, tones_.terminal_restore_bytes());
  }
}

void TerminalSession::install_signal_handlers() {
  if (std::exchange(signal_handlers_installed_, true)) return;
  terminal_signals::install();
}

VideoConfig TerminalSession::read_video_config() {
  const TerminalSize size = reported_size(output_fd_);
  return VideoConfig{kTerminalAsFoundMode, size.rows > 0 ? size.usable_rows() : kScreenRows};
}

void TerminalSession::set_video_mode(const VideoConfig& config) {
  if (config.video_mode == kColourTextMode)
    take();
  else
    give_back();
}

void TerminalSession::enter_screen() {
  set_program_modes(output_fd_);
  output_.enter();
  terminal_signals::arm(output_fd_, shell_modes_, restore_bytes_);
  // Pastes arrive marked, so that they reach a field whole; switched on
  // only once a signal would switch it off again.
  write_all(output_fd_, capabilities_.paste_on);
}

void TerminalSession::take() {
  if (hold_ == Hold::kHeld) return;
  const bool first_time = hold_ == Hold::kNotYetTaken;
  // The user's own modes back first, so that those are what is put back,
  // not the quiet ones of the load tones.
  user_modes_.restore();
  if (user_modes_.record(output_fd_))
    shell_modes_ = user_modes_.recorded();
  else
    ::tcgetattr(output_fd_, &shell_modes_);
  install_signal_handlers();
  restore_bytes_ = std::string(tones_.terminal_restore_bytes()) + output_.restore_bytes() + capabilities_.paste_off;
  hold_ = Hold::kHeld;
  enter_screen();
  // The first time, the screen is drawn when the program presents it: the
  // one from before holds only a cleared screen.
  output_.fit(!first_time);
}

void TerminalSession::give_back() {
  if (hold_ == Hold::kNotYetTaken) give_back_before_taken();
  if (hold_ != Hold::kHeld) return;
  tones_.restore();
  // Keys typed during the last work (the final save) are the program's: the
  // shell never runs them.
  ::tcflush(input_fd_, TCIFLUSH);
  leave_screen(false);
  hold_ = Hold::kGivenBack;
}

void TerminalSession::leave_screen(bool for_now) {
  terminal_signals::disarm();
  output_.leave(for_now);
  write_all(output_fd_, capabilities_.paste_off);
  // Once what was written has gone out, as the user had them.
  ::tcsetattr(output_fd_, TCSADRAIN, &shell_modes_);
}

// Only the modes were changed: echo comes back before a message is shown,
// and keys typed meanwhile (during the load's tones) are dropped, as at the
// last give-back.
void TerminalSession::give_back_before_taken() {
  if (!user_modes_.quiet_now()) return;
  ::tcflush(input_fd_, TCIFLUSH);
  user_modes_.restore();
  if (tones_.terminal_restore_bytes().empty())
    terminal_signals::disarm();
  else
    terminal_signals::arm_bytes_only(output_fd_, tones_.terminal_restore_bytes());
}

void TerminalSession::end() {
  const bool never_taken = hold_ == Hold::kNotYetTaken;
  give_back();
  if (never_taken) {
    terminal_signals::disarm();
    tones_.restore();
  }
}

void TerminalSession::service() {
  if (hold_ == Hold::kNotYetTaken && user_modes_.quiet_now() && terminal_signals::take_suspend())
    suspend_before_taken();
  if (hold_ != Hold::kHeld) return;
  if (terminal_signals::take_suspend()) suspend();
  output_.fit_if_resized();
}

bool TerminalSession::service_due() const {
  switch (hold_) {
    case Hold::kNotYetTaken: return user_modes_.quiet_now() && terminal_signals::suspend_asked();
    case Hold::kHeld: return terminal_signals::suspend_asked() || terminal_signals::resize_asked();
    case Hold::kGivenBack: return false;
  }
  return false;
}

void TerminalSession::suspend() {
  {
    const terminal_signals::OutputStopsHeld held;
    leave_screen(true);
  }
  terminal_signals::stop_until_foreground(output_fd_);
  // Continued in the foreground (fg): take the terminal again and draw the
  // same screen. The size may have changed meanwhile.
  enter_screen();
  (void)terminal_signals::take_resize();
  output_.fit();
}

// Ctrl-Z during the load tones: the shell gets the user's modes, and the
// quiet ones come back once the program is in the foreground again.
void TerminalSession::suspend_before_taken() {
  {
    const terminal_signals::OutputStopsHeld held;
    user_modes_.restore();
  }
  terminal_signals::stop_until_foreground(output_fd_);
  user_modes_.quiet();
}

void TerminalSession::input_lost() {
  // The terminal has gone (hung up): end as a hang-up does, in the same
  // order, also where SIGHUP is ignored (nohup, a shell's trap) and so
  // would keep nothing. Signals from outside wait until then.
  {
    const OutsideSignalsHeld held;
    const std::string_view line = unsaved_keeper::keep();
    give_back();
    terminal_signals::disarm();
    (void)write_all(STDERR_FILENO, line);
  }
  ::raise(SIGHUP);
  std::_Exit(129);
}

}  // namespace varnethil
