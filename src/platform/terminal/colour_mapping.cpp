/*
 * Maps text-mode colours to terminal colours at four depths. The 256-colour answers come from a
 * table built by nearest-colour search, the 8 and 16-colour ones from swapping bits, and
 * monochrome keeps only bold and reverse.
 */
#include "platform/terminal/colour_mapping.h"

#include <array>

#include "platform/text_palette.h"

namespace varnethil {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// Takes 16-255 only. Index 137 is cube entry 121, digits 3, 2, 1 in base six, so {175, 135, 95};
// from 232 on, greys run from 8 to 238.
constexpr Rgb colour_of_256_index(int index) {
  if (index < 232) {
    const int i = index - 16;
    return {kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
  }
  const int grey = 8 + 10 * (index - 232);
  return {grey, grey, grey};
}

constexpr int distance(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

constexpr int nearest_256_index(int text_mode_colour) {
  const Rgb wanted = kTextPalette[text_mode_colour];
  int best = 16;
  // The strict comparison keeps the lowest index on a tie.
  for (int index = 16; index < 256; ++index)
    if (distance(colour_of_256_index(index), wanted) < distance(colour_of_256_index(best), wanted)) best = index;
  return best;
}

// Worked out once, at compile time: every cell drawn asks for two of them.
constexpr std::array<int, 16> kNearest256 = [] {
  std::array<int, 16> table{};
  for (int colour = 0; colour < 16; ++colour) table[colour] = nearest_256_index(colour);
  return table;
}();

}  // namespace

ColourDepth colour_depth_for(int terminal_colours, bool no_color_requested) {
  // Tested first, so the request wins even on a 256-colour terminal.
  if (no_color_requested) return ColourDepth::kNone;
  if (terminal_colours >= 256) return ColourDepth::k256;
  if (terminal_colours >= 16) return ColourDepth::kSixteen;
  if (terminal_colours >= 8) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

// Bit 0 and bit 2 trade places while green and brightness stay: brown 6 (110) becomes 3 (011).
int ansi_index(int text_mode_colour) {
  const int c = text_mode_colour & 15;
  return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

int fixed_256_index(int text_mode_colour) { return kNearest256[text_mode_colour & 15]; }

TerminalColours map_colours(int foreground, int background, ColourDepth depth, AnsiPalette palette) {
  // Out-of-range values wrap, so background 9 is drawn as 1.
  foreground &= 15;
  background &= 7;
  TerminalColours shown;
  // The two numbers belong to different orders: 6 is a text-mode colour, 1 an ANSI index that must
  // not pass through ansi_index again.
  constexpr int kBrown = 6, kAnsiRed = 1;
  const int ansi_background =
      palette == AnsiPalette::kXterm && background == kBrown ? kAnsiRed : ansi_index(background);
  switch (depth) {
    case ColourDepth::k256:
      shown.foreground = fixed_256_index(foreground);
      shown.background = fixed_256_index(background);
      break;
    case ColourDepth::kSixteen:
      shown.foreground = ansi_index(foreground);
      shown.background = ansi_background;
      break;
    case ColourDepth::kEight:
      // Yellow 14 becomes ANSI 3 with bold carrying its brightness.
      shown.foreground = ansi_index(foreground & 7);
      shown.background = ansi_background;
      shown.bold = (foreground & 8) != 0;
      break;
    case ColourDepth::kNone:
      // Black and blue backgrounds are the screen's ground; anything else
      // (the highlight, values, the field being edited) stands out.
      shown.reverse = background != 0 && background != 1;
      // Only bright white turns bold; the colour indices stay -1.
      shown.bold = foreground == 15;
      break;
  }
  return shown;
}

}  // namespace varnethil
