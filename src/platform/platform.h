#pragma once
// The seams the text-screen layer works through, each implemented by the
// terminal, the headless test platform, or a tool's own stand-in.

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/key_input.h"
#include "platform/terminal_hold.h"
#include "platform/tone_output.h"

namespace varnethil {

struct Platform {
  Display& display;
  KeyInput& keys;
  Clock& clock;
  ToneOutput& tones;
  TerminalHold& terminal;
};

}  // namespace varnethil
