// The speaker as the program drives it: the port sequence of a tone and how
// the gate and the divisor decode into a tone of a pitch and a length.

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/speaker_ports.h"
#include "screen/screen.h"

namespace varnethil {
namespace {

struct ToneCase {
  const char* name;
  void (Screen::*sound)();
  std::uint8_t low, high;
  double hz;
  std::int32_t ms;
};

class ScreenTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ScreenTone, WritesTimerThenGateAndDecodesPitchAndLength) {
  const ToneCase& c = GetParam();
  HeadlessBackend backend;
  Screen screen(backend);
  // Bits of port 0x61 other than the gate belong to the machine and stay.
  backend.speaker().out(kSpeakerControlPort, 0x30);
  backend.advance_clock(1000);
  backend.clear_records();

  (screen.*c.sound)();

  const std::vector<PortAccess> expected{
      {PortAccess::kOut, kTimerCommandPort, 0xB6, 1000},    {PortAccess::kOut, kTimerChannel2Port, c.low, 1000},
      {PortAccess::kOut, kTimerChannel2Port, c.high, 1000}, {PortAccess::kIn, kSpeakerControlPort, 0x30, 1000},
      {PortAccess::kOut, kSpeakerControlPort, 0x33, 1000},  {PortAccess::kOut, kSpeakerControlPort, 0x30, 1000 + c.ms},
  };
  EXPECT_EQ(backend.port_log(), expected);
  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_NEAR(backend.tones()[0].frequency_hz, c.hz, 0.01);
  EXPECT_EQ(backend.tones()[0].start_ms, 1000);
  EXPECT_EQ(backend.tones()[0].duration_ms, c.ms);
  EXPECT_EQ(backend.speaker().in(kSpeakerControlPort), 0x30);
}

INSTANTIATE_TEST_SUITE_P(Tones, ScreenTone,
                         ::testing::Values(ToneCase{"alert", &Screen::alert_tone, 0xEE, 0x00, 1193180.0 / 238, 200},
                                           ToneCase{"done", &Screen::done_tone, 0xDD, 0x01, 1193180.0 / 477, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenTone, FrequencyZeroIsASilentPauseThatTouchesNoPort) {
  // 65536 is 0 in the tone's 16 bits: silence too, never a division by zero.
  for (int frequency : {0, 65536}) {
    HeadlessBackend backend;
    Screen screen(backend);
    screen.tone(frequency, 300);
    EXPECT_TRUE(backend.port_log().empty()) << frequency;
    EXPECT_TRUE(backend.tones().empty()) << frequency;
    EXPECT_EQ(backend.clock_ms(), 300) << frequency;
  }
}

// What the decoder passes on.
struct Event {
  bool start;
  double hz;
  int expected_ms;
};
class EventLog : public ToneOutput {
 public:
  void start(double hz, int expected_ms) override { events.push_back({true, hz, expected_ms}); }
  void stop() override { events.push_back({false, 0, 0}); }
  std::vector<Event> events;
};

void load_divisor(SpeakerPortDecoder& ports, std::uint16_t divisor) {
  ports.out(kTimerCommandPort, 0xB6);
  ports.out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor & 0xFF));
  ports.out(kTimerChannel2Port, static_cast<std::uint8_t>(divisor >> 8));
}

TEST(SpeakerPortDecoder, SoundsOnlyWhileBothGateBitsAreSet) {
  EventLog log;
  SpeakerPortDecoder ports(log);
  load_divisor(ports, 477);
  ports.out(kSpeakerControlPort, 0x01);  // timer gate alone: the speaker stays off
  ports.out(kSpeakerControlPort, 0x02);  // speaker alone: no square wave reaches it
  EXPECT_TRUE(log.events.empty());
  ports.out(kSpeakerControlPort, 0x03);
  ports.out(kSpeakerControlPort, 0x03);  // already on: not a second tone
  ports.out(kSpeakerControlPort, 0x01);
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_TRUE(log.events[0].start);
  EXPECT_NEAR(log.events[0].hz, 2501.42, 0.01);
  EXPECT_FALSE(log.events[1].start);
}

TEST(SpeakerPortDecoder, AnnouncedLengthGoesWithTheNextToneOnly) {
  EventLog log;
  SpeakerPortDecoder ports(log);
  load_divisor(ports, 238);
  ports.expect_tone_length(200);
  ports.out(kSpeakerControlPort, 0x03);
  ports.out(kSpeakerControlPort, 0x00);
  ports.out(kSpeakerControlPort, 0x03);
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[0].expected_ms, 200);
  EXPECT_EQ(log.events[2].expected_ms, 0);
}

TEST(SpeakerPortDecoder, DivisorZeroCountsAsTheTimersFullRange) {
  EventLog log;
  SpeakerPortDecoder ports(log);
  load_divisor(ports, 0);
  ports.out(kSpeakerControlPort, 0x03);
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_NEAR(log.events[0].hz, 1193180.0 / 65536, 0.001);
}

}  // namespace
}  // namespace varnethil
