#include "platform/sound/bell_tone_output.h"

namespace varnethil {

void BellToneOutput::start(double /*frequency_hz*/, int /*expected_ms*/) { writer_.write_raw("\a"); }

}  // namespace varnethil
