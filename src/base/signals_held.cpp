#include "base/signals_held.h"

#include "base/ending_signals.h"

namespace varnethil {
namespace {

sigset_t set_of(std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : signals) sigaddset(&set, signal_number);
  return set;
}

sigset_t ending_but_file_size() {
  sigset_t held;
  sigemptyset(&held);
  ending_signals::add_asynchronous(held);
  // A held SIGXFSZ would stay pending although ignored, and end the program
  // once the old action is back.
  sigdelset(&held, SIGXFSZ);
  return held;
}

}  // namespace

SignalsHeld::SignalsHeld(const sigset_t& signals) { ::sigprocmask(SIG_BLOCK, &signals, &before_); }

SignalsHeld::SignalsHeld(std::initializer_list<int> signals) : SignalsHeld(set_of(signals)) {}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

OutsideSignalsHeld::OutsideSignalsHeld() : held_(ending_but_file_size()) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &previous_xfsz_);
}

OutsideSignalsHeld::~OutsideSignalsHeld() { ::sigaction(SIGXFSZ, &previous_xfsz_, nullptr); }

}  // namespace varnethil
