/*
 * Shows a tone as a reversed screen from start to stop, by escape sequence or by redraw.
 */
#include "platform/sound/flash_tone_output.h"

namespace varnethil {

bool flash_reverses_video(std::string_view flash) {
  return flash.find(kReverseVideoOn) != std::string_view::npos &&
         flash.find(kReverseVideoOff) != std::string_view::npos;
}

void FlashToneOutput::show(bool lit) {
  lit_ = lit;
  if (terminal_reverses_)
    writer_.write_raw(lit ? kReverseVideoOn : kReverseVideoOff);
  else
    writer_.show_reversed(lit);
}

void FlashToneOutput::start(double /*frequency_hz*/, int /*expected_ms*/) { show(true); }

void FlashToneOutput::stop() {
  // restore also comes through here, so a flash already put out writes nothing more.
  if (lit_) show(false);
}

}  // namespace varnethil
