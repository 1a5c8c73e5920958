/*
 * Pins down how a one-byte character code becomes something a terminal can show: a Unicode glyph
 * from one lookup, or a printable ASCII character with a line-drawing flag from the other. Tables
 * fix the answer for single codes, while loops over all 256 check the ranges that must hold for
 * every code.
 */
#include "platform/terminal/ascii_stand_in.h"

#include <gtest/gtest.h>

#include <set>

namespace varnethil {
namespace {

TEST(Cp437Glyphs, CodesTheScreensUse) {
  const std::pair<int, char32_t> expected[] = {
      {0, U' '},        {32, U' '},       {'A', U'A'},      {'~', U'~'},      {1, U'\u263A'},   {11, U'\u2642'},
      {12, U'\u2640'},  {127, U'\u2302'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'}, {200, U'\u255A'},
      {201, U'\u2554'}, {205, U'\u2550'}, {220, U'\u2584'}, {223, U'\u2580'}, {130, U'\u00E9'}, {219, U'\u2588'},
  };
  for (const auto& [code, glyph] : expected) EXPECT_EQ(cp437_glyph(static_cast<std::uint8_t>(code)), glyph) << code;
}

TEST(Cp437Glyphs, NoCodeIsDrawnAsAControlCharacter) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437_glyph(static_cast<std::uint8_t>(code));
    // Shuts out 0x00 to 0x1F and 0x7F to 0x9F, which a terminal may act on instead of drawing; 127
    // gives U+2302, for example, not the delete character.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << code;
    seen.insert(glyph);
  }
  // Every code but 0 (a blank like 32) has a glyph of its own.
  EXPECT_EQ(seen.size(), 255u);
}

TEST(AsciiStandIn, PrintableAsciiOrLineDrawingOnly) {
  for (int code = 0; code < 256; ++code) {
    const AsciiStandIn stand_in = ascii_stand_in(static_cast<std::uint8_t>(code));
    EXPECT_GE(stand_in.character, 32) << code;
    EXPECT_LE(stand_in.character, 126) << code;
  }
}

TEST(AsciiStandIn, BoxesUseLineDrawingAndSignsStayReadable) {
  // With line_drawing set, the character is a terminfo acsc code and not text: 205 gives 'q', a
  // horizontal line, and 201 gives 'l', an upper left corner. Without the flag the character
  // stands for itself.
  const struct {
    int code;
    char character;
    bool line_drawing;
  } expected[] = {
      {'A', 'A', false}, {11, 'M', false},  {12, 'F', false}, {205, 'q', true}, {186, 'x', true},
      {201, 'l', true},  {187, 'k', true},  {200, 'm', true}, {188, 'j', true}, {219, '0', true},
      {220, '_', false}, {223, '"', false}, {0, ' ', false},  {27, ',', true},  {130, 'e', false},
  };
  for (const auto& e : expected) {
    const AsciiStandIn stand_in = ascii_stand_in(static_cast<std::uint8_t>(e.code));
    EXPECT_EQ(stand_in.character, e.character) << e.code;
    EXPECT_EQ(stand_in.line_drawing, e.line_drawing) << e.code;
  }
}

}  // namespace
}  // namespace varnethil
