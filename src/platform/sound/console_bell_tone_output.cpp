#include "platform/sound/console_bell_tone_output.h"

#include <algorithm>

namespace varnethil {

namespace {
// The console treats a length of 2000 ms or more as zero.
constexpr int kLongestConsoleBellMs = 1999;
// The speaker driver sounds only pitches strictly between these.
constexpr int kLowestConsoleBellHz = 21;
constexpr int kHighestConsoleBellHz = 32766;
}  // namespace

std::string console_bell_bytes(double frequency_hz, int milliseconds) {
  // Rounded to the nearest whole hertz, a half up: the pitch is positive,
  // so adding the half and cutting the fraction off does it.
  const long hz =
      static_cast<long>(std::clamp(frequency_hz, double{kLowestConsoleBellHz}, double{kHighestConsoleBellHz}) + 0.5);
  // An unknown length gets the console's usual bell length.
  const int ms = milliseconds > 0 ? std::min(milliseconds, kLongestConsoleBellMs) : kConsoleDefaultBellMs;
  return "\x1b[10;" + std::to_string(hz) + "]\x1b[11;" + std::to_string(ms) + "]\a";
}

void ConsoleBellToneOutput::start(double frequency_hz, int expected_ms) {
  writer_.write_raw(console_bell_bytes(frequency_hz, expected_ms));
}

void ConsoleBellToneOutput::restore() { writer_.write_raw(kConsoleBellRestoreBytes); }

}  // namespace varnethil
