#pragma once
// The pitch a tone asked for in whole hertz sounds at: the PC's interval
// timer divides its 1193180 Hz input by a whole 16-bit divisor, so a tone of
// f Hz sounds at 1193180 / (1193180 / f). 5000 Hz sounds at about 5013.4 Hz,
// 2500 Hz at about 2501.4 Hz.

#include <cstdint>
#include <optional>

namespace varnethil {

constexpr std::uint32_t kTimerInputHz = 1193180;

// Nothing for a frequency that is 0 in its 16 bits: that tone is silence.
// The divisor keeps its low 16 bits, as the timer's register does; for no
// 16-bit frequency are they all 0.
constexpr std::optional<double> timer_pitch_hz(int frequency) {
  const auto hertz = static_cast<std::uint16_t>(frequency);
  if (hertz == 0) return std::nullopt;
  const std::uint32_t divisor = (kTimerInputHz / hertz) & 0xFFFF;
  return static_cast<double>(kTimerInputHz) / divisor;
}

}  // namespace varnethil
