#pragma once
// The speaker's sound as samples: a square wave of the tone's pitch.

#include <cstdint>
#include <vector>

namespace varnethil {

// 16-bit mono samples of a square wave starting at phase 0 (high half
// first), `milliseconds` long at `sample_rate`, swinging +-amplitude.
std::vector<std::int16_t> square_wave(double frequency_hz, int sample_rate, int milliseconds, std::int16_t amplitude);

}  // namespace varnethil
