/*
 * Blocks signals for a guard's lifetime, saving the old mask on construction.
 */
#include "platform/signals_held.h"

namespace varnethil {
namespace {

sigset_t set_of(std::initializer_list<int> signals) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : signals) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

SignalsHeld::SignalsHeld(const sigset_t& signals) { ::sigprocmask(SIG_BLOCK, &signals, &before_); }

SignalsHeld::SignalsHeld(std::initializer_list<int> signals) : SignalsHeld(set_of(signals)) {}

// Setting the saved mask, rather than unblocking, keeps signals held that were already blocked
// before.
SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace varnethil
