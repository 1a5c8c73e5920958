#pragma once
// The plain terminal bell: one BEL per tone, whatever its pitch and length.
// Also what every pitched output falls back to.

#include "platform/sound/raw_terminal_writer.h"
#include "platform/tone_output.h"

namespace varnethil {

class BellToneOutput : public ToneOutput {
 public:
  explicit BellToneOutput(RawTerminalWriter& writer) : writer_(writer) {}

  std::string_view name() const override { return "bell"; }
  void start(double frequency_hz, int expected_ms) override;
  void stop() override {}

 private:
  RawTerminalWriter& writer_;
};

// VARNETHIL_SOUND=none: tones are silent pauses.
class SilentToneOutput : public ToneOutput {
 public:
  std::string_view name() const override { return "none"; }
  void start(double, int) override {}
  void stop() override {}
};

}  // namespace varnethil
