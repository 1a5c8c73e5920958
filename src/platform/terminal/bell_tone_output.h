#pragma once
// The simplest tone a terminal can give: its bell, rung once as a tone
// starts. Pitch and length are the terminal's own.

#include <functional>

#include "platform/speaker_ports.h"

namespace varnethil {

class BellToneOutput : public ToneOutput {
 public:
  // ring sounds the bell once (the backend writes it to the terminal).
  explicit BellToneOutput(std::function<void()> ring) : ring_(std::move(ring)) {}

  void start(double frequency_hz, int expected_ms) override;
  void stop() override {}

 private:
  std::function<void()> ring_;
};

}  // namespace varnethil
