#include "platform/terminal/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "base/ending_signals.h"
#include "base/write_all.h"
#include "platform/unsaved_keeper.h"

namespace varnethil::terminal_signals {
namespace {

// 0: nothing to restore; kHeld: modes and bytes; kBytesOnly: bytes only.
constexpr sig_atomic_t kHeld = 1, kBytesOnly = 2;
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_resize = 0;
volatile sig_atomic_t g_suspend = 0;
// Set by SIGCONT: a stop asked for since has been undone already.
volatile sig_atomic_t g_continued = 0;
int g_fd = -1;
termios g_modes{};
char g_restore[256];
std::size_t g_restore_length = 0;

void restore_terminal() {
  const sig_atomic_t armed = g_armed;
  if (!armed) return;
  g_armed = 0;
  // Keys typed during the last work are the program's: the shell never
  // runs them.
  if (armed == kHeld) ::tcflush(STDIN_FILENO, TCIFLUSH);
  (void)write_all(g_fd, g_restore, g_restore_length);
  if (armed == kHeld) ::tcsetattr(g_fd, TCSANOW, &g_modes);
}

void let_through(int signal_number) {
  sigset_t only_this;
  sigemptyset(&only_this);
  sigaddset(&only_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only_this, nullptr);
}

// A fault: the program's memory may be damaged, so nothing is written.
void on_fatal(int signal_number) {
  restore_terminal();
  // SA_RESETHAND has put the default action back and SA_NODEFER lets the
  // signal through at once: the program ends by it, as a shell reports.
  ::raise(signal_number);
}

// From outside: the unsaved edits are kept before the end. Every signal
// from outside is held meanwhile, this one included (a hang-up comes from
// the terminal and again from the shell), so none cuts the writing short.
// They are kept while the terminal is still the program's: keys typed
// meanwhile neither echo nor reach the shell, and a terminal whose output
// is held up cannot hold up the keep.
void on_ending(int signal_number) {
  const std::string_view line = unsaved_keeper::keep();
  restore_terminal();
  (void)write_all(STDERR_FILENO, line);
  // SA_RESETHAND has put the default action back: let this one through.
  ::raise(signal_number);
  let_through(signal_number);
}

void on_resize(int) { g_resize = 1; }

// Sets the handler; where `before` is given, it receives the action there was.
void set_handler(int signal_number, void (*handler)(int), int flags, const sigset_t* held = nullptr,
                 struct sigaction* before = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  if (held != nullptr)
    action.sa_mask = *held;
  else
    sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal_number, &action, before);
}

void on_suspend(int);

void stop_now() {
  const int saved_errno = errno;
  set_handler(SIGTSTP, SIG_DFL, 0);
  let_through(SIGTSTP);
  ::raise(SIGTSTP);
  set_handler(SIGTSTP, on_suspend, SA_RESTART);
  errno = saved_errno;
}

void on_suspend(int) {
  // Held: the main loop gives the terminal back first. Not held: stop at
  // once, as without a handler.
  if (g_armed == kHeld) {
    g_continued = 0;
    g_suspend = 1;
  } else {
    stop_now();
  }
}

void on_continue(int) { g_continued = 1; }

}  // namespace

void install() {
  // Every signal whose default action ends the process, the real-time ones
  // included.
  sigset_t from_outside, from_a_fault;
  sigemptyset(&from_outside);
  sigemptyset(&from_a_fault);
  ending_signals::add_asynchronous(from_outside);
  ending_signals::add_synchronous(from_a_fault);
  // One call a signal, not a look and then a set: the signals from outside
  // are held meanwhile, so one that the caller chose to ignore (nohup) is
  // ignored again before it could reach the handler, and one sent while
  // held is then dropped, as it would have been. A fault is never ignored.
  {
    const SignalsHeld held(from_outside);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      if (sigismember(&from_outside, signal_number) == 1) {
        struct sigaction before {};
        set_handler(signal_number, on_ending, SA_RESETHAND, &from_outside, &before);
        if (before.sa_handler == SIG_IGN) ::sigaction(signal_number, &before, nullptr);
      } else if (sigismember(&from_a_fault, signal_number) == 1) {
        set_handler(signal_number, on_fatal, SA_RESETHAND | SA_NODEFER);
      }
    }
  }
  set_handler(SIGWINCH, on_resize, SA_RESTART);
  set_handler(SIGTSTP, on_suspend, SA_RESTART);
  set_handler(SIGCONT, on_continue, SA_RESTART);
}

namespace {
void keep_restore_bytes(int fd, std::string_view restore_bytes) {
  g_fd = fd;
  g_restore_length = restore_bytes.size() < sizeof g_restore ? restore_bytes.size() : sizeof g_restore - 1;
  restore_bytes.copy(g_restore, g_restore_length);  // safe on an empty view, unlike memcpy from its null data
}
}  // namespace

void arm(int fd, const termios& modes, std::string_view restore_bytes) {
  g_armed = 0;
  keep_restore_bytes(fd, restore_bytes);
  g_modes = modes;
  g_armed = kHeld;
}

void arm_bytes_only(int fd, std::string_view restore_bytes) {
  g_armed = 0;
  keep_restore_bytes(fd, restore_bytes);
  g_armed = kBytesOnly;
}

void disarm() { g_armed = 0; }

bool take_resize() {
  if (!g_resize) return false;
  g_resize = 0;
  return true;
}

bool take_suspend() {
  if (!g_suspend) return false;
  g_suspend = 0;
  return true;
}

bool resize_asked() { return g_resize != 0; }
bool suspend_asked() { return g_suspend != 0; }

void ResizeAndSuspendHeld::wait(pollfd* fds, nfds_t count, const timespec* timeout) const {
  (void)::ppoll(fds, count, timeout, &held_.before());  // a signal ends it early
}

void stop_until_foreground(int fd) {
  // A wrapper that stopped with the program may be continued (fg) before
  // the program has stopped itself: that SIGCONT already counts.
  if (!g_continued) stop_now();
  for (;;) {
    g_continued = 0;
    const pid_t owner = ::tcgetpgrp(fd);
    // Continued in the foreground, or the terminal is gone (reading it
    // will tell): go on.
    if (owner < 0 || owner == ::getpgrp()) return;
    // Continued in the background (bg): taking the terminal now would
    // fight the shell for it.
    if (!g_continued) stop_now();
  }
}

}  // namespace varnethil::terminal_signals
