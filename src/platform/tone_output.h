#pragma once
// A tone output as the program owns it: decoded tones in, plus what it must
// give back when the program ends.

#include <string_view>

#include "platform/speaker_ports.h"

namespace varnethil {

class SoundOutput : public ToneOutput {
 public:
  // "console", "pulse", "bell" or "none": for diagnostics and tests.
  virtual std::string_view name() const = 0;

  // Gives back whatever the output changed (the console's bell pitch and
  // length, a server connection). Safe to call more than once; called on
  // every way out of the program.
  virtual void restore() {}

  // The bytes restore() writes to the terminal, in static storage, so a
  // signal handler can write(2) them without allocating. Empty when the
  // output changes nothing on the terminal.
  virtual std::string_view terminal_restore_bytes() const { return {}; }
};

}  // namespace varnethil
