/*
 * Rings the bell through the stored callback; an empty callback makes start silent.
 */
#include "platform/terminal/bell_tone_output.h"

namespace varnethil {

void BellToneOutput::start(double frequency_hz, int expected_ms) {
  (void)frequency_hz;
  (void)expected_ms;
  if (ring_) ring_();
}

}  // namespace varnethil
