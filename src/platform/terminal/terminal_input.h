#pragma once
// The terminal backend's input: bytes read from the tty as they wait,
// decoded into keys, and the waits for more. Ctrl-L is acted on as it is
// read; keys typed while the notice of a too small terminal shows are
// dropped.

#include <cstddef>

#include "platform/key_input.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_capabilities.h"

namespace varnethil {

class TerminalClock;
class TerminalOutput;
class TerminalSession;

// Keys decoded ahead of the program before the pump stops reading.
constexpr std::size_t kMostKeysAhead = 4096;

class TerminalInput : public KeyInput {
 public:
  TerminalInput(const TerminalCapabilities& capabilities, int fd, TerminalSession& session, TerminalOutput& output,
                TerminalClock& clock);

  Key read_key() override;
  bool key_waiting() override;
  void discard_waiting_keys() override;

 private:
  // Decodes every byte waiting, in large reads; decoded keys are dropped as
  // they come when `discarding`, so typed-ahead input costs no memory.
  void pump(bool discarding = false);
  void wait_for_input();

  int fd_;
  TerminalSession& session_;
  TerminalOutput& output_;
  TerminalClock& clock_;
  KeyDecoder decoder_;
};

}  // namespace varnethil
