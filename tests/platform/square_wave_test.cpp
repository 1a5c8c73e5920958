/*
 * Generates tones at several pitches and sample rates and checks the length, the two levels and
 * the number of sign changes, from which the pitch follows.
 */
#include "platform/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnethil {
namespace {

TEST(SquareWave, HasTheLengthLevelAndPitchAsked) {
  struct Case {
    double hz;
    int rate;
    int ms;
  };
  for (const Case c : {Case{1193180.0 / 238, 48000, 200}, Case{1193180.0 / 477, 48000, 300},
                       Case{1193180.0 / 477, 44100, 300}, Case{440, 8000, 1000}}) {
    SCOPED_TRACE(testing::Message() << c.hz << " Hz at " << c.rate);
    const auto samples = square_wave(c.hz, c.rate, c.ms, 5800);
    // 48000 samples a second for 200 ms make 9600 samples.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.rate) * c.ms / 1000);
    EXPECT_EQ(samples.front(), 5800);
    int changes = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      ASSERT_TRUE(samples[i] == 5800 || samples[i] == -5800) << i;
      if (i > 0 && samples[i] != samples[i - 1]) ++changes;
    }
    // Two sign changes per cycle.
    const double cycles = c.hz * c.ms / 1000.0;
    // 440 Hz for 1000 ms is 440 cycles, so about 880 changes; the margin of 2 allows for a cycle
    // cut off at the end.
    EXPECT_NEAR(changes, 2 * cycles, 2.0);
  }
}

TEST(SquareWave, NothingForNoLength) {
  EXPECT_TRUE(square_wave(1000, 48000, 0, 100).empty());
  EXPECT_TRUE(square_wave(1000, 48000, -10, 100).empty());
}

}  // namespace
}  // namespace varnethil
