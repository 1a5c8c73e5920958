#pragma once
// Text from outside (the command line, a --set-from file, the environment)
// as a message shows it: in single quotes when every character prints,
// otherwise in the shell's $'...' form, and cut so that it takes at most 40
// columns, so that a line stays within 80 and no byte of it reaches the
// terminal raw. Every message that echoes such text shows it this way.

#include <string>
#include <string_view>

namespace varnethil {

constexpr std::size_t kShownArgumentWidth = 40;

// 'text' or $'...'; a cut one ends in "..." after the closing quote.
std::string shown_argument(std::string_view text);

// A name as it leads a message line, as the names of fields do: bare,
// unless it holds what could not stand bare in a line or is too long for
// one; then as shown_argument.
std::string shown_name(std::string_view name);

// A value a message echoes: decimal digits bare (cut to "...", too, past the
// width), any other text as shown_argument.
std::string shown_value(std::string_view text);

}  // namespace varnethil
