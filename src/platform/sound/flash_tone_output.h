#pragma once
// VARNETHIL_SOUND=flash: each tone shown as light for its length, for those
// who cannot hear it or must not. Where the terminal's visible bell is the
// reverse-video mode (DECSCNM), the whole terminal is reversed and put back;
// elsewhere the program draws its screen with every cell's colours swapped.

#include <string_view>

#include "platform/sound/raw_terminal_writer.h"
#include "platform/tone_output.h"

namespace varnethil {

inline constexpr std::string_view kReverseVideoOn = "\x1b[?5h";
inline constexpr std::string_view kReverseVideoOff = "\x1b[?5l";

// Whether a terminfo `flash` string works by the reverse-video mode.
bool flash_reverses_video(std::string_view flash);

class FlashToneOutput : public ToneOutput {
 public:
  FlashToneOutput(RawTerminalWriter& writer, bool terminal_reverses)
      : writer_(writer), terminal_reverses_(terminal_reverses) {}

  std::string_view name() const override { return "flash"; }
  void start(double frequency_hz, int expected_ms) override;
  void stop() override;
  void restore() override { stop(); }
  // A signal in mid-flash leaves the terminal in normal video.
  std::string_view terminal_restore_bytes() const override {
    return terminal_reverses_ ? kReverseVideoOff : std::string_view();
  }

 private:
  // Lit: the screen shown reversed, by the terminal or cell by cell.
  void show(bool lit);

  RawTerminalWriter& writer_;
  bool terminal_reverses_;
  bool lit_ = false;
};

}  // namespace varnethil
