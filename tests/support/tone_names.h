#pragma once
// The tones sounded so far by name: "alert", "done", or the frequency of any
// other. A tone's frequency comes back through the timer divisor, so it is
// matched to within a few hertz.

#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace varnethil::testing {

inline std::vector<std::string> tone_names(const HeadlessBackend& backend) {
  std::vector<std::string> names;
  for (const RecordedTone& tone : backend.tones()) {
    if (std::abs(tone.frequency_hz - 5000) < 50)
      names.push_back("alert");
    else if (std::abs(tone.frequency_hz - 2500) < 50)
      names.push_back("done");
    else
      names.push_back(std::to_string(tone.frequency_hz));
  }
  return names;
}

}  // namespace varnethil::testing
