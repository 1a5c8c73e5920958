#pragma once
// What the program needs to know from the terminal's terminfo entry before
// it takes the terminal, learnt without writing anything.

#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/window_title.h"

namespace varnethil {

struct TerminalFacts {
  std::vector<std::pair<std::string, DecodedKey>> keys;  // the entry's key definitions
  // Bracketed paste on and off (BE, BD); both empty when the entry lacks either.
  std::string paste_on, paste_off;
  std::string flash;                           // the visible bell; empty when none
  TitleStack title_stack = TitleStack::kNone;  // who keeps the user's title; kNone: no title
};

// Loads the entry TERM names for the terminal on fd. Gives false and the
// reason in `problem` when TERM is unset, unknown, or names a terminal that
// cannot place the cursor.
bool probe_terminal(int fd, TerminalFacts& facts, std::string& problem);

// A string capability of the current terminal, empty when it has none.
std::string terminfo_string(const char* name);

}  // namespace varnethil
