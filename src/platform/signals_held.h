#pragma once
// Signals held (blocked) for a scope: they wait, pending, until the guard
// ends and the mask found is back, so none can cut the step between short.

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

}  // namespace varnethil
