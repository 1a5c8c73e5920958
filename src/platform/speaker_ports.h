#pragma once
// The PC speaker as the program drives it: channel 2 of the interval timer
// (ports 0x42 and 0x43, input clock 1193180 Hz) and the gate bits 0 and 1 of
// port 0x61. SpeakerPortDecoder turns that port traffic into tones for a
// ToneOutput, the way the hardware would.

#include <cstdint>

#include "platform/tone_output.h"

namespace varnethil {

constexpr std::uint16_t kTimerChannel2Port = 0x42;
constexpr std::uint16_t kTimerCommandPort = 0x43;
constexpr std::uint16_t kSpeakerControlPort = 0x61;
constexpr std::uint32_t kTimerInputHz = 1193180;

class SpeakerPorts {
 public:
  virtual ~SpeakerPorts() = default;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  // Told just before the gate turns on, for outputs that need the length of
  // the coming tone up front. The gate still decides when it ends.
  virtual void expect_tone_length(int milliseconds) { (void)milliseconds; }
};

class SpeakerPortDecoder : public SpeakerPorts {
 public:
  explicit SpeakerPortDecoder(ToneOutput& output) : output_(output) {}

  void out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t in(std::uint16_t port) override;
  void expect_tone_length(int milliseconds) override { expected_ms_ = milliseconds; }

  bool sounding() const { return (control_ & 0x03) == 0x03; }

 private:
  ToneOutput& output_;
  std::uint8_t control_ = 0;  // port 0x61 as last written
  std::uint16_t divisor_ = 0;
  bool low_byte_next_ = true;
  int expected_ms_ = 0;
};

}  // namespace varnethil
