#pragma once
// What the terminal can do and how the user asked it to be used, decided
// once at start from TERM's terminfo entry and the environment. Every part
// of the terminal backend reads this value; none looks at TERM, terminfo or
// the environment on its own. A terminal's quirk is a field here, set in
// terminal_capabilities.cpp.

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/sound/sound_environment.h"
#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_codes.h"
#include "platform/terminal/window_title.h"

namespace varnethil {

// The environment as the program found it: plain data, so a test can make up
// any situation.
struct TerminalEnvironment {
  std::optional<std::string> term;  // TERM; nothing when unset
  std::optional<std::string> no_color;
  std::optional<std::string> escdelay;
  std::string sound_choice;                  // VARNETHIL_SOUND
  std::optional<std::string> title_setting;  // VARNETHIL_TITLE
  std::string pulse_server, xdg_runtime_dir, ssh_connection, ssh_tty;
  bool utf8_locale = true;  // the locale's character set is UTF-8
  bool on_virtual_console = false;

  // The process's own; `tty_fd` is the terminal the program draws on.
  static TerminalEnvironment from_process(int tty_fd);
};

struct TerminalCapabilities {
  std::string term;
  // TERM names the Linux console (linux, linux-*): its VGA palette, and its
  // own pitched bell where it is the local console.
  bool console = false;
  ColourDepth depth = ColourDepth::kNone;
  AnsiPalette palette = AnsiPalette::kXterm;
  bool unicode = true;  // cells drawn as UTF-8, else as ASCII and line drawing
  // Every string the writer sends: drawing, cursor visibility, the
  // alternate screen.
  TerminalCodes codes;
  // The size to go by where the terminal reports none: the entry's.
  int entry_rows = 24, entry_columns = 80;
  // The sequences of the keys the screens use: the common ones, then the
  // entry's own, which win where they differ.
  std::vector<std::pair<std::string, DecodedKey>> keys;
  int escape_delay_ms = kDefaultEscapeDelayMs;
  // Bracketed paste on and off; both empty unless the entry has both.
  std::string paste_on, paste_off;
  // The entry's visible bell; what the tone output is chosen from, the
  // flash's way included.
  std::string flash;
  SoundEnvironment sound;
  // Who keeps the user's window title while the program names its file
  // there; kNone: no title is set.
  TitleStack title_stack = TitleStack::kNone;
};

struct KeySequence {
  const char* sequence;
  DecodedKey key;
};
// What terminals send for the keys the screens use, whatever their entries
// say: both cursor-key modes, the keypad in application mode, the variants of
// Home, End and the function keys.
std::span<const KeySequence> common_key_sequences();

// What the tone output is chosen from, as far as the environment alone says
// (a terminal's visible bell is the entry's).
SoundEnvironment sound_environment_of(const TerminalEnvironment& environment);

// Reads TERM's entry for the terminal on fd and decides the value. Gives
// false and the reason in `problem` when TERM is unset, unknown, or names a
// terminal that cannot place the cursor. The entry stays loaded: the
// writer's parameterised strings are expanded from it later.
bool read_terminal_capabilities(const TerminalEnvironment& environment, int fd, TerminalCapabilities& capabilities,
                                std::string& problem);

}  // namespace varnethil
