#pragma once
// Keys by the words the screen list writes them in: Enter, Esc, Tab, Up,
// Down, Left, Right, Home, End, PgUp, PgDn, Del, or one character typed as
// itself.

#include <optional>
#include <string_view>

#include "platform/headless/headless_backend.h"

namespace varnethil {

// The key a word names; nothing for a word that names none.
std::optional<Key> key_named(std::string_view word);

}  // namespace varnethil
