#include "party/held_signals.h"

#include "platform/ending_signals.h"

namespace varnethil {

namespace {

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

HeldSignals::HeldSignals() : held_(ending_but_file_size()) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previous_xfsz_);
}

HeldSignals::~HeldSignals() { sigaction(SIGXFSZ, &previous_xfsz_, nullptr); }

}  // namespace varnethil
