/*
 * Keeps two tables of signal numbers and adds them to sets the caller owns; ends_process looks a
 * number up in the union of both.
 */
#include "base/ending_signals.h"

namespace varnethil::ending_signals {
namespace {

constexpr int kAsynchronous[] = {SIGINT,    SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGPIPE,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kSynchronous[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

}  // namespace

// Only adds to the set, so the caller must have initialised it first, as ends_process does with
// sigemptyset.
void add_asynchronous(sigset_t& set) {
  for (const int signal_number : kAsynchronous) sigaddset(&set, signal_number);
  // The real-time range is known only at run time (the C library keeps some).
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) sigaddset(&set, signal_number);
}

void add_synchronous(sigset_t& set) {
  for (const int signal_number : kSynchronous) sigaddset(&set, signal_number);
}

bool ends_process(int signal_number) {
  sigset_t all;
  sigemptyset(&all);
  add_asynchronous(all);
  add_synchronous(all);
  // sigismember answers -1 for an invalid number, which must not count as true.
  return sigismember(&all, signal_number) == 1;
}

}  // namespace varnethil::ending_signals
