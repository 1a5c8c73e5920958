#include "platform/sound/square_wave.h"

#include <cstdint>

namespace varnethil {

std::vector<std::int16_t> square_wave(double frequency_hz, int sample_rate, int milliseconds, std::int16_t amplitude) {
  if (sample_rate <= 0 || milliseconds <= 0) return {};
  const auto count = static_cast<std::size_t>(static_cast<std::int64_t>(sample_rate) * milliseconds / 1000);
  std::vector<std::int16_t> samples(count);
  const double cycles_per_sample = frequency_hz > 0 ? frequency_hz / sample_rate : 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    // Phase from the sample index, not a running sum, so long tones keep
    // their pitch exactly. It is never negative, so cutting it to a whole
    // number is its floor, without the maths library.
    const double phase = static_cast<double>(i) * cycles_per_sample;
    const bool high = phase - static_cast<double>(static_cast<std::uint64_t>(phase)) < 0.5;
    samples[i] = high ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace varnethil
