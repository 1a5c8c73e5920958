#pragma once
// The Linux console's own bell, set to each tone's pitch and length just
// before its BEL (ESC [ 10 ; Hz ] and ESC [ 11 ; ms ]). The console plays the
// bell by itself for that length; restore() sets the kernel's default bell
// (750 Hz, 125 ms) again, as the console cannot be asked what it had.

#include <string>
#include <string_view>

#include "platform/sound/raw_terminal_writer.h"
#include "platform/tone_output.h"

namespace varnethil {

constexpr int kConsoleDefaultBellMs = 125;
// The default bell, 750 Hz for kConsoleDefaultBellMs, written out whole so a
// signal handler can send it as it is.
inline constexpr std::string_view kConsoleBellRestoreBytes = "\x1b[10;750]\x1b[11;125]";

// The bytes that sound one tone: pitch, length, BEL. The pitch is rounded to
// whole hertz; the length is kept within what the console accepts (it takes
// 2000 ms or more as "no bell").
std::string console_bell_bytes(double frequency_hz, int milliseconds);

class ConsoleBellToneOutput : public ToneOutput {
 public:
  explicit ConsoleBellToneOutput(RawTerminalWriter& writer) : writer_(writer) {}

  std::string_view name() const override { return "console"; }
  void start(double frequency_hz, int expected_ms) override;
  // The console ends the bell at the length it was given.
  void stop() override {}
  // Sent even when no tone sounded: cheap, and it also mends a console left
  // changed by an earlier run that was killed outright.
  void restore() override;
  std::string_view terminal_restore_bytes() const override { return kConsoleBellRestoreBytes; }

 private:
  RawTerminalWriter& writer_;
};

}  // namespace varnethil
