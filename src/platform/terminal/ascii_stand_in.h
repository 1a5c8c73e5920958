#pragma once
// How a cell's code (0-255) is drawn: as its code-page-437 glyph in a UTF-8
// locale, or, elsewhere, as printable ASCII or one of the terminal's
// line-drawing characters. Never as the byte itself when that byte is not
// printable ASCII, so no cell can smuggle a control sequence out.

#include <cstdint>

#include "platform/cp437_unicode.h"

namespace varnethil {

// The stand-in for a code where the terminal cannot show Unicode. When
// line_drawing is set, `character` names a VT100 line-drawing character (the
// letter terminfo's acsc pairs use: 'q' horizontal line, 'x' vertical line,
// 'l' 'k' 'm' 'j' the corners, '0' a solid block...); otherwise it is the
// printable ASCII character itself.
struct AsciiStandIn {
  char character;
  bool line_drawing;
};
AsciiStandIn ascii_stand_in(std::uint8_t code);

}  // namespace varnethil
