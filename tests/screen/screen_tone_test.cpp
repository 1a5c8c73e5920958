// Tones as the program plays them: shown screen first, then the tone at the
// timer's pitch for its length, the program waiting it out.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/timer_pitch.h"
#include "screen/screen.h"

namespace varnethil {
namespace {

struct ToneCase {
  const char* name;
  void (Screen::*sound)();
  double hz;
  std::int32_t ms;
};

void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class ScreenTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(ScreenTone, PlaysAtTheTimersPitchForItsLengthOnceTheScreenIsShown) {
  const ToneCase& c = GetParam();
  HeadlessBackend backend;
  Screen screen(backend);
  backend.advance_clock(1000);
  screen.print_at(3, 5, kLabelColours, "Refused");

  (screen.*c.sound)();

  ASSERT_EQ(backend.tones().size(), 1u);
  EXPECT_NEAR(backend.tones()[0].frequency_hz, c.hz, 0.05);
  EXPECT_EQ(backend.tones()[0].start_ms, 1000);
  EXPECT_EQ(backend.tones()[0].duration_ms, c.ms);
  EXPECT_EQ(backend.clock_ms(), 1000 + c.ms) << "the program waits the tone out";
  ASSERT_TRUE(backend.last_frame().has_value()) << "the screen is shown before the tone";
  EXPECT_EQ(backend.last_frame()->cell(3, 5).code, 'R');
}

// The pitches the sound tests measure from the program.
INSTANTIATE_TEST_SUITE_P(Tones, ScreenTone,
                         ::testing::Values(ToneCase{"alert", &Screen::alert_tone, 5013.4, 200},
                                           ToneCase{"done", &Screen::done_tone, 2501.4, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenTone, FrequencyZeroIsASilentPause) {
  // 65536 is 0 in the tone's 16 bits: silence too, never a division by zero.
  for (int frequency : {0, 65536}) {
    HeadlessBackend backend;
    Screen screen(backend);
    screen.tone(frequency, 300);
    EXPECT_TRUE(backend.tones().empty()) << frequency;
    EXPECT_EQ(backend.clock_ms(), 300) << frequency;
    EXPECT_TRUE(backend.last_frame().has_value()) << frequency;
  }
}

// What the screen asks of the tone output, in order.
struct Event {
  bool start;
  double hz;
  int expected_ms;
  std::int32_t at_ms;
};
class EventLog : public ToneOutput {
 public:
  explicit EventLog(Clock& clock) : clock_(clock) {}
  void start(double hz, int expected_ms) override { events.push_back({true, hz, expected_ms, clock_.clock_ms()}); }
  void stop() override { events.push_back({false, 0, 0, clock_.clock_ms()}); }
  std::vector<Event> events;

 private:
  Clock& clock_;
};

// A start and a stop for each tone, the stop once its wait is over, and
// never a second start while one sounds.
TEST(ScreenTone, EachToneStartsOnceAndStopsAfterItsWait) {
  HeadlessBackend backend;
  EventLog log(backend);
  Screen screen(Platform{backend, backend, backend, log, backend});
  screen.alert_tone();
  screen.done_tone();
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_TRUE(log.events[0].start);
  EXPECT_EQ(log.events[0].at_ms, 0);
  EXPECT_FALSE(log.events[1].start);
  EXPECT_EQ(log.events[1].at_ms, 200);
  EXPECT_TRUE(log.events[2].start);
  EXPECT_EQ(log.events[2].at_ms, 200);
  EXPECT_FALSE(log.events[3].start);
  EXPECT_EQ(log.events[3].at_ms, 500);
}

// Outputs that must know the length up front (a console bell, a sound
// server's samples) are told each tone's own.
TEST(ScreenTone, EachStartIsToldItsOwnLength) {
  HeadlessBackend backend;
  EventLog log(backend);
  Screen screen(Platform{backend, backend, backend, log, backend});
  screen.tone(1000, 250);
  screen.alert_tone();
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(log.events[0].expected_ms, 250);
  EXPECT_EQ(log.events[2].expected_ms, 200);
}

// 1193180 / (1193180 / f): the timer's whole divisor, kept to 16 bits.
TEST(TimerPitch, TheTimersWholeSixteenBitDivisorGivesThePitch) {
  struct Case {
    int frequency;
    double hz;
  };
  const Case cases[] = {
      {5000, 1193180.0 / 238},         {2500, 1193180.0 / 477},
      {1000, 1193180.0 / 1193},        {65535, 1193180.0 / 18},
      {19, 1193180.0 / 62798},         {18, 1193180.0 / (66287 - 65536)},  // a divisor past 16 bits keeps its low ones
      {65536 + 5000, 1193180.0 / 238},                                     // so does the frequency
  };
  for (const Case& c : cases) {
    const std::optional<double> pitch = timer_pitch_hz(c.frequency);
    ASSERT_TRUE(pitch.has_value()) << c.frequency;
    EXPECT_DOUBLE_EQ(*pitch, c.hz) << c.frequency;
  }
  EXPECT_FALSE(timer_pitch_hz(0).has_value());
  EXPECT_FALSE(timer_pitch_hz(65536).has_value());
  // No 16-bit frequency leaves a divisor of 0.
  for (int frequency = 1; frequency <= 65535; ++frequency) {
    const std::optional<double> pitch = timer_pitch_hz(frequency);
    ASSERT_TRUE(pitch && std::isfinite(*pitch) && *pitch > 0) << frequency;
  }
}

}  // namespace
}  // namespace varnethil
