#pragma once
// Text from the command line or a --set-from file as an error line shows
// it: in single quotes when every character prints, otherwise in the
// shell's $'...' form, and cut so that it takes at most 40 columns, so that
// a line stays within 80 and no byte of it reaches the terminal raw.

#include <string>
#include <string_view>

namespace varnethil {

constexpr std::size_t kShownArgumentWidth = 40;

// 'text' or $'...'; a cut one ends in "..." after the closing quote.
std::string shown_argument(std::string_view text);

}  // namespace varnethil
