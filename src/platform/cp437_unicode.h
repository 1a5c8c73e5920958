#pragma once
// Code page 437 as a text screen displays it: the Unicode character of every
// code 0-255, control codes included (1 is the smiling face, 11 and 12 the
// male and female signs, 127 the house); codes 0 and 32 are blanks. And
// UTF-8, the one encoding of glyphs the program writes (terminal, pictures).

#include <cstdint>
#include <string>

namespace varnethil {

char32_t cp437_glyph(std::uint8_t code);

std::string utf8_encode(char32_t code_point);

}  // namespace varnethil
