#pragma once
// The platform on a real terminal, gathered from its parts: what the
// terminal can do (read once at start), the output that draws on it, the
// session that takes and gives it back, the input that decodes its keys,
// the clock, and the best tone output the user has. The terminal is taken
// when the program selects 80x25 colour text and given back as it was found
// on every way out.

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"

namespace varnethil {

class TerminalBackend {
 public:
  // Checks, writing nothing anywhere, that standard input and output are
  // terminals, that the process controls the one on standard input, and that
  // TERM names a known terminal able to place the cursor.
  // Gives nullptr and the reason in `problem` when not. `environment`, where
  // given, stands for the process's own.
  static std::unique_ptr<TerminalBackend> open(std::string& problem, const TerminalEnvironment* environment = nullptr);
  // Gives back the terminal and whatever the tones changed on it.
  ~TerminalBackend();
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  operator Platform() { return {output_, input_, clock_, *tones_, session_}; }

  // Gives the display and keyboard back to the user (idempotent), so that
  // what the program says last shows on the user's own screen.
  void release_terminal() { session_.give_back(); }
  // The tone output chosen at start.
  ToneOutput& tones() { return *tones_; }

 private:
  explicit TerminalBackend(TerminalCapabilities capabilities);

  const TerminalCapabilities capabilities_;
  TerminalOutput output_;
  std::unique_ptr<ToneOutput> tones_;
  TerminalSession session_;
  TerminalClock clock_;
  TerminalInput input_;
};

}  // namespace varnethil
