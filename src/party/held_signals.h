#pragma once
// While a save puts its new file in place, every signal that can end the
// program from outside is held, so none can cut the save short and leave a
// temporary file behind; they are delivered once the guard ends. SIGXFSZ is
// ignored instead of held: a write past the file-size limit then comes back
// as an error (EFBIG), so the save can clean up and say so, and no signal is
// left pending to end the program afterwards.

#include <signal.h>

#include "platform/signals_held.h"

namespace varnethil {

class HeldSignals {
 public:
  // Holds the asynchronous ending signals but SIGXFSZ, and ignores that one.
  HeldSignals();
  // Puts back the signal mask and the SIGXFSZ action found.
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  SignalsHeld held_;
  struct sigaction previous_xfsz_;
};

}  // namespace varnethil
