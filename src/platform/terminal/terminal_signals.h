#pragma once
// Signals while the program holds the terminal. Fatal ones (every signal
// whose default action ends the process) put the terminal back with
// async-signal-safe calls only (tcsetattr with the saved modes, one write of
// precomputed bytes) and then end the program by the same signal with its
// default action. Those from outside (not a fault) first keep the unsaved
// edits (platform/unsaved_keeper.h) while the terminal is still held, with
// every other one from outside held, and put the terminal back after.
// Suspend and resize only set flags for the main loop.

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>

#include <string_view>

#include "base/signals_held.h"

namespace varnethil::terminal_signals {

// Installs every handler. Done before the screen library starts, so that it
// installs none of its own.
void install();

// The terminal on fd is held: a fatal signal first restores `modes` and
// writes `restore_bytes` (cut at 255 bytes).
void arm(int fd, const termios& modes, std::string_view restore_bytes);
// The terminal on fd is not held yet, but the tone output has changed
// something on it (the console's bell): a fatal signal writes
// `restore_bytes` (cut at 255 bytes) and leaves the modes alone; suspend
// stops at once.
void arm_bytes_only(int fd, std::string_view restore_bytes);
// Given back: fatal signals restore nothing.
void disarm();

// True once per resize / suspend request since the last call.
bool take_resize();
bool take_suspend();
// Whether one is waiting, without taking it.
bool resize_asked();
bool suspend_asked();

// SIGWINCH and SIGTSTP held while it lives, so that the main loop can look
// at their flags and then wait with none slipping in between: the wait lets
// them through, and one that came after the look ends the wait at once
// instead of being left for the next key.
class ResizeAndSuspendHeld {
 public:
  // ppoll(2) on the fds (none for a plain sleep) for up to `timeout`, or
  // with no limit when it is null, the signals let through meanwhile.
  void wait(pollfd* fds, nfds_t count, const timespec* timeout) const;

 private:
  SignalsHeld held_{SIGWINCH, SIGTSTP};
};

// SIGTTOU held while it lives. Giving the terminal back after a suspend may
// happen once the shell has taken it (a wrapper that does not exec the
// program stops at once, and its shell takes the terminal): the modes are
// set and the bytes written all the same, rather than the program being
// stopped halfway.
class OutputStopsHeld : SignalsHeld {
 public:
  OutputStopsHeld() : SignalsHeld{SIGTTOU} {}
};

// Stops as SIGTSTP does unless a SIGCONT came since the suspend was asked
// for, then again as long as the process group is not the terminal's
// foreground group; returns once it is.
void stop_until_foreground(int fd);

}  // namespace varnethil::terminal_signals
