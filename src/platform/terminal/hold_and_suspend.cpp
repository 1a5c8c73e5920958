// The terminal backend's hold on the terminal: taken when the program
// selects colour text, given back as it was found on every way out, let go
// and taken again around a suspend, and fitted to the size after a resize.
#include <curses.h>

#include <cstdlib>
#include <string>

#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/program_modes.h"
#include "platform/terminal/terminal_backend_impl.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_size.h"
#include "platform/write_all.h"

namespace varnethil {

void TerminalBackend::Impl::take() {
  if (hold == Hold::kHeld) return;
  const bool first_time = screen == nullptr;
  // The user's own modes back before the library starts, so that it too
  // records them, not the quiet ones of the load tones.
  user_modes.restore();
  if (user_modes.record(kOutputFd))
    shell_modes = user_modes.recorded();
  else
    ::tcgetattr(kOutputFd, &shell_modes);
  // Our handlers first: the library then installs none of its own.
  terminal_signals::install();
  if (screen == nullptr) {
    // The library reads the size itself at start; where the terminal
    // reports more than it can hold, LINES and COLUMNS give it the cut size
    // instead.
    const TerminalSize size = reported_size(kOutputFd);
    if (size.known() && (size.rows != size.usable_rows() || size.columns != size.usable_columns())) {
      ::setenv("LINES", std::to_string(size.usable_rows()).c_str(), 1);
      ::setenv("COLUMNS", std::to_string(size.usable_columns()).c_str(), 1);
    }
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) throw ProgramEnd{kExitFailure, "", "varnethil: cannot start the terminal\n"};
    set_term(screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Keys are read from the tty directly; never hold output back for them.
    typeahead(-1);
    const bool no_color = [] {
      const char* value = std::getenv("NO_COLOR");
      return value != nullptr && *value != '\0';
    }();
    ColourDepth depth = ColourDepth::kNone;
    if (!no_color && has_colors()) {
      start_color();
      use_default_colors();
      depth = colour_depth_for(COLORS, false);
    }
    painter.start(unicode, depth, ansi_palette_for(std::getenv("TERM")), kOutputFd);
    set_program_modes(kOutputFd);
    def_prog_mode();
    restore_bytes = std::string(tone_output->terminal_restore_bytes()) + terminfo_string("sgr0") +
                    terminfo_string("op") + terminfo_string("cnorm") + terminfo_string("rmcup") + facts.paste_off +
                    std::string(title_pop());
  } else {
    painter.forget_frame();
  }
  hold = Hold::kHeld;
  // Before a signal would pop it: a signal in between leaves a title on the
  // stack, rather than popping one never pushed.
  write_all(kOutputFd, title_push());
  terminal_signals::arm(kOutputFd, shell_modes, restore_bytes);
  // Pastes arrive marked, so that they reach a field whole; switched on
  // only once a signal would switch it off again.
  write_all(kOutputFd, facts.paste_on);
  // The first time, the screen is drawn when the program presents it: the
  // one from before holds only a cleared screen, which it would clear again.
  check_size(!first_time);
}

void TerminalBackend::Impl::give_back() {
  if (hold == Hold::kNotYetTaken) give_back_before_taken();
  if (hold != Hold::kHeld) return;
  restore_sound();
  // Keys typed during the last work (the final save) are the program's: the
  // shell never runs them.
  ::tcflush(kInputFd, TCIFLUSH);
  leave_screen();
  hold = Hold::kGivenBack;
}

void TerminalBackend::Impl::leave_screen() {
  painter.hand_back();
  terminal_signals::disarm();
  // Leaves the alternate screen, shows the cursor, resets colours and puts
  // back the modes found when the library started.
  endwin();
  write_all(kOutputFd, facts.paste_off + std::string(title_pop()));
  title_shown.clear();
}

// Only the modes were changed: echo comes back before a message is shown,
// and keys typed meanwhile (during the load's tones) are dropped, as at the
// last give-back.
void TerminalBackend::Impl::give_back_before_taken() {
  if (!user_modes.quiet_now()) return;
  ::tcflush(kInputFd, TCIFLUSH);
  user_modes.restore();
  if (tone_output->terminal_restore_bytes().empty())
    terminal_signals::disarm();
  else
    terminal_signals::arm_bytes_only(kOutputFd, tone_output->terminal_restore_bytes());
}

void TerminalBackend::Impl::end() {
  const bool never_taken = hold == Hold::kNotYetTaken;
  give_back();
  if (never_taken) {
    terminal_signals::disarm();
    restore_sound();
  }
}

void TerminalBackend::Impl::service() {
  if (hold == Hold::kNotYetTaken && user_modes.quiet_now() && terminal_signals::take_suspend()) suspend_before_taken();
  if (hold != Hold::kHeld) return;
  if (terminal_signals::take_suspend()) suspend();
  if (terminal_signals::take_resize()) check_size();
}

bool TerminalBackend::Impl::service_due() const {
  switch (hold) {
    case Hold::kNotYetTaken: return user_modes.quiet_now() && terminal_signals::suspend_asked();
    case Hold::kHeld: return terminal_signals::suspend_asked() || terminal_signals::resize_asked();
    case Hold::kGivenBack: return false;
  }
  return false;
}

void TerminalBackend::Impl::suspend() {
  {
    const terminal_signals::OutputStopsHeld held;
    leave_screen();
  }
  terminal_signals::stop_until_foreground(kOutputFd);
  // Continued in the foreground (fg): take the terminal again and draw the
  // same screen. The size may have changed meanwhile.
  write_all(kOutputFd, title_push());
  terminal_signals::arm(kOutputFd, shell_modes, restore_bytes);
  write_all(kOutputFd, facts.paste_on);
  (void)terminal_signals::take_resize();
  check_size();
  send_title();
}

// Ctrl-Z during the load tones: the shell gets the user's modes, and the
// quiet ones come back once the program is in the foreground again.
void TerminalBackend::Impl::suspend_before_taken() {
  {
    const terminal_signals::OutputStopsHeld held;
    user_modes.restore();
  }
  terminal_signals::stop_until_foreground(kOutputFd);
  user_modes.quiet();
}

void TerminalBackend::Impl::check_size(bool draw) {
  TerminalSize size = reported_size(kOutputFd);
  if (!size.known()) size = {LINES, COLS};
  const int rows = size.usable_rows(), columns = size.usable_columns();
  if (rows != LINES || columns != COLS) {
    painter.hand_back();
    resizeterm(rows, columns);
  }
  too_small = rows < kFewestShownRows || columns < kScreenColumns;
  const int shown = rows < kScreenRows ? rows : kScreenRows;
  if (!too_small && shown != painter.shown_rows()) {
    painter.set_shown_rows(shown);
    // What a screen draws by the rows shown moves at once, also mid-edit.
    if (rows_listener != nullptr) latest = rows_listener->shown_rows_changed();
  }
  if (too_small) {
    decoder.clear();
    painter.show_size_notice(size.rows, size.columns);
  } else if (draw) {
    redraw();
  }
}

void TerminalBackend::Impl::repaint() {
  // The library then forgets what it believes is on the terminal, and
  // clears it before drawing everything: whatever others wrote there goes.
  clearok(curscr, TRUE);
  check_size();
}

void TerminalBackend::Impl::send_title() {
  if (hold != Hold::kHeld || title_wanted.empty() || title_wanted == title_shown) return;
  write_all(kOutputFd, title_setting_bytes(title_wanted));
  title_shown = title_wanted;
}

void TerminalBackend::Impl::redraw() {
  werase(stdscr);
  clearok(curscr, TRUE);
  painter.forget_frame();
  painter.paint(latest);
}

}  // namespace varnethil
