#include "party/held_signals.h"

#include "platform/ending_signals.h"

namespace varnethil {

HeldSignals::HeldSignals() {
  sigset_t held;
  sigemptyset(&held);
  ending_signals::add_asynchronous(held);
  // A held SIGXFSZ would stay pending although ignored, and end the program
  // once the old action is back.
  sigdelset(&held, SIGXFSZ);
  sigprocmask(SIG_BLOCK, &held, &previous_mask_);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previous_xfsz_);
}

HeldSignals::~HeldSignals() {
  sigaction(SIGXFSZ, &previous_xfsz_, nullptr);
  sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

}  // namespace varnethil
