#pragma once
// While a save puts its temporary file in place, the signals that end a
// program from the terminal or the system are held, so none can leave the
// temporary file behind; they are delivered once the guard ends. A write past
// the file-size limit comes back as an error (EFBIG) instead of killing the
// program, so the save can clean up and say so.

#include <signal.h>

namespace varnethil {

class HeldSignals {
 public:
  // Holds SIGINT, SIGTERM and SIGHUP and ignores SIGXFSZ.
  HeldSignals();
  // Puts back the signal mask and the SIGXFSZ action found.
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previous_mask_;
  struct sigaction previous_xfsz_;
};

}  // namespace varnethil
