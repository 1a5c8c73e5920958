#pragma once
// Where the program's tones go: a bell, a sound server, a test record. An
// output the program owns also gives back, when the program ends, what it
// changed.

#include <string_view>

namespace varnethil {

class ToneOutput {
 public:
  virtual ~ToneOutput() = default;

  // A tone of that pitch (timer_pitch_hz) for about `expected_ms` (0: not
  // known); stop() comes once the program has waited it out, and ends any
  // of it still sounding.
  virtual void start(double frequency_hz, int expected_ms) = 0;
  virtual void stop() = 0;

  // "console", "pulse", "bell" or "none": for diagnostics and tests.
  virtual std::string_view name() const { return {}; }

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
