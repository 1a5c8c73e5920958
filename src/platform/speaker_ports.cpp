#include "platform/speaker_ports.h"

namespace varnethil {

void SpeakerPortDecoder::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kTimerCommandPort:
      // Channel 2 selected with low-then-high loading: the next byte on 0x42
      // is the divisor's low byte.
      if ((value & 0xC0) == 0x80) low_byte_next_ = true;
      break;
    case kTimerChannel2Port:
      if (low_byte_next_)
        divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
      else
        divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
      low_byte_next_ = !low_byte_next_;
      break;
    case kSpeakerControlPort: {
      const bool was_on = sounding();
      control_ = value;
      const bool now_on = sounding();
      if (!was_on && now_on) {
        // A divisor of 0 counts 65536 on the real timer.
        const double divisor = divisor_ == 0 ? 65536.0 : divisor_;
        output_.start(kTimerInputHz / divisor, expected_ms_);
        expected_ms_ = 0;
      } else if (was_on && !now_on) {
        output_.stop();
      }
      break;
    }
    default: break;
  }
}

std::uint8_t SpeakerPortDecoder::in(std::uint16_t port) {
  if (port == kSpeakerControlPort) return control_;
  return 0xFF;
}

}  // namespace varnethil
