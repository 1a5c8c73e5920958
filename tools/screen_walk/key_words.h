#pragma once
// Keys written as words: Enter, Esc, Tab, Up, Down, Left, Right, Home, End,
// PgUp, PgDn, Del, or one character typed as itself; NAME*N stands for N
// presses of one key, and words stand apart by blanks.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace varnethil {

// The words of `words` with every NAME*N written out N times, one press each.
std::vector<std::string> key_presses(std::string_view words);

// The key a word names; nothing for a word that names none.
std::optional<Key> key_named(std::string_view word);

}  // namespace varnethil
