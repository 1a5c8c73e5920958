#pragma once
// The code-page-437 glyph of every character code as a Unicode code point,
// control codes included (1 is the smiling face, 11 and 12 the male and
// female signs); code 0 shows as a blank.

#include <array>
#include <cstdint>
#include <string>

namespace varnethil {

extern const std::array<char32_t, 256> cp437_to_unicode;

// A code point as UTF-8 bytes.
std::string utf8_encode(char32_t code_point);

}  // namespace varnethil
