#pragma once
// The one way the sound outputs reach the terminal: raw bytes straight to the
// tty (the terminal backend flushes its own drawing first), and the screen
// drawn with its colours swapped, as a visible bell.

#include <string_view>

namespace varnethil {

class RawTerminalWriter {
 public:
  virtual ~RawTerminalWriter() = default;
  virtual void write_raw(std::string_view bytes) = 0;
  // Every cell's foreground and background swapped until called with false;
  // nothing where the program is not drawing on the terminal.
  virtual void show_reversed(bool reversed) { (void)reversed; }
};

}  // namespace varnethil
