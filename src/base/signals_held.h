#pragma once
// Signals held (blocked) for a scope: they wait, pending, until the guard
// ends and the mask found is back, so none can cut the step between short.
// Any set of them, or every signal from outside that ends the program.

#include <signal.h>

#include <initializer_list>

namespace varnethil {

class SignalsHeld {
 public:
  explicit SignalsHeld(const sigset_t& signals);
  explicit SignalsHeld(std::initializer_list<int> signals);
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

  // The mask as it was before, which a wait may let through meanwhile.
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_;
};

// Every signal from outside that ends the program held while it lives, so
// that a step that must run whole does: a save putting its new file in
// place (no temporary file left behind), a field's bytes changing in the
// image, the program's own way to its end. SIGXFSZ is ignored instead of
// held: a write past the file-size limit then comes back as an error
// (EFBIG), so the step can clean up and say so, and no signal is left
// pending to end the program afterwards.
class OutsideSignalsHeld {
 public:
  OutsideSignalsHeld();
  // Puts back the signal mask and the SIGXFSZ action found.
  ~OutsideSignalsHeld();
  OutsideSignalsHeld(const OutsideSignalsHeld&) = delete;
  OutsideSignalsHeld& operator=(const OutsideSignalsHeld&) = delete;

 private:
  SignalsHeld held_;
  struct sigaction previous_xfsz_;
};

}  // namespace varnethil
