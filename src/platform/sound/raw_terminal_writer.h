#pragma once
// The one way the sound outputs reach the terminal: raw bytes straight to the
// tty (the terminal backend flushes its own drawing first).

#include <string_view>

namespace varnethil {

class RawTerminalWriter {
 public:
  virtual ~RawTerminalWriter() = default;
  virtual void write_raw(std::string_view bytes) = 0;
};

}  // namespace varnethil
