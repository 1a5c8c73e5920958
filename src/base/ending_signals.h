#pragma once
// The signals whose default action ends the process, in two kinds: those
// that can arrive at any moment from outside (and so can be held across a
// step that must not be cut short), and those that a faulting instruction
// raises synchronously, which cannot be held.

#include <signal.h>

namespace varnethil::ending_signals {

// Adds every asynchronous signal that ends the process by default
// (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
// SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT and
// SIGRTMIN to SIGRTMAX) to `set`.
void add_asynchronous(sigset_t& set);

// Adds the synchronous ones (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP,
// SIGSYS, SIGABRT) to `set`.
void add_synchronous(sigset_t& set);

// True for either kind.
bool ends_process(int signal_number);

}  // namespace varnethil::ending_signals
