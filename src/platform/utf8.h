#pragma once
// UTF-8, the one encoding of glyphs the program writes (terminal, pictures).

#include <string>

namespace varnethil {

std::string utf8_encode(char32_t code_point);

}  // namespace varnethil
