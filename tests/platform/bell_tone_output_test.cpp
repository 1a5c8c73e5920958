/*
 * Sends the port writes of a tone through SpeakerPortDecoder into a BellToneOutput and counts how
 * often the bell's callback runs. A complete tone rings once, while a tone whose speaker bit stays
 * off does not ring.
 */
#include "platform/terminal/bell_tone_output.h"

#include <gtest/gtest.h>

#include "platform/speaker_ports.h"

namespace varnethil {
namespace {

// Drives the speaker ports as the screen's tone does.
void sound(SpeakerPorts& ports, std::uint16_t divisor) {
  ports.out(kTimerCommandPort, 0xB6);
  // The divisor goes out low byte first: 477 is 0x01DD, so 0xDD and then 0x01.
  ports.out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor & 0xFF));
  ports.out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor >> 8));
  const std::uint8_t kept = ports.in(kSpeakerControlPort);
  ports.out(kSpeakerControlPort, static_cast<std::uint8_t>(kept | 0x03));
  // Putting back the byte read earlier ends the tone and keeps the port's other bits.
  ports.out(kSpeakerControlPort, kept);
}

TEST(BellToneOutput, RingsOncePerToneWhenTheGateTurnsOn) {
  int rings = 0;
  BellToneOutput bell([&] { ++rings; });
  SpeakerPortDecoder ports(bell);
  sound(ports, 238);
  EXPECT_EQ(rings, 1);
  sound(ports, 477);
  EXPECT_EQ(rings, 2);
}

TEST(BellToneOutput, NoRingWithoutTheGate) {
  int rings = 0;
  BellToneOutput bell([&] { ++rings; });
  SpeakerPortDecoder ports(bell);
  ports.out(kTimerCommandPort, 0xB6);
  ports.out(kTimerChannel2Port, 0xEE);
  ports.out(kTimerChannel2Port, 0x00);
  ports.out(kSpeakerControlPort, 0x01);  // timer gate only, speaker off
  EXPECT_EQ(rings, 0);
}

}  // namespace
}  // namespace varnethil
