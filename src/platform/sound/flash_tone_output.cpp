#include "platform/sound/flash_tone_output.h"

namespace varnethil {

bool flash_reverses_video(std::string_view flash) {
  return flash.find(kReverseVideoOn) != std::string_view::npos &&
         flash.find(kReverseVideoOff) != std::string_view::npos;
}

void FlashToneOutput::start(double /*frequency_hz*/, int /*expected_ms*/) {
  lit_ = true;
  if (terminal_reverses_)
    writer_.write_raw(kReverseVideoOn);
  else
    writer_.show_reversed(true);
}

void FlashToneOutput::stop() {
  if (!lit_) return;
  lit_ = false;
  if (terminal_reverses_)
    writer_.write_raw(kReverseVideoOff);
  else
    writer_.show_reversed(false);
}

}  // namespace varnethil
