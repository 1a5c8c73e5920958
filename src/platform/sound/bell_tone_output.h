#pragma once
// The plain terminal bell: one BEL per tone, whatever its pitch and length.
// Also what every pitched output falls back to.

#include "platform/sound/sound_output.h"
#include "platform/sound/terminal_bell_writer.h"

namespace varnethil {

class BellToneOutput : public SoundOutput {
 public:
  explicit BellToneOutput(TerminalBellWriter& writer) : writer_(writer) {}

  std::string_view name() const override { return "bell"; }
  void start(double frequency_hz, int expected_ms) override;
  void stop() override {}

 private:
  TerminalBellWriter& writer_;
};

// VARNETHIL_SOUND=none: tones are silent pauses.
class SilentToneOutput : public SoundOutput {
 public:
  std::string_view name() const override { return "none"; }
  void start(double, int) override {}
  void stop() override {}
};

}  // namespace varnethil
