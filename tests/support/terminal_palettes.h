#pragma once
// The colours terminals show by default, and the contrast of two of them,
// so a test can judge what a user sees rather than which index was sent.

#include <array>
#include <cmath>

#include "platform/text_palette.h"

namespace varnethil::testing {

// xterm's ANSI 0-15 as it ships; rxvt's are the same but for two greys.
constexpr std::array<Rgb, 16> kXtermPalette = {{
    {0x00, 0x00, 0x00},
    {0xcd, 0x00, 0x00},
    {0x00, 0xcd, 0x00},
    {0xcd, 0xcd, 0x00},
    {0x00, 0x00, 0xee},
    {0xcd, 0x00, 0xcd},
    {0x00, 0xcd, 0xcd},
    {0xe5, 0xe5, 0xe5},
    {0x7f, 0x7f, 0x7f},
    {0xff, 0x00, 0x00},
    {0x00, 0xff, 0x00},
    {0xff, 0xff, 0x00},
    {0x5c, 0x5c, 0xff},
    {0xff, 0x00, 0xff},
    {0x00, 0xff, 0xff},
    {0xff, 0xff, 0xff},
}};

// The Linux console's ANSI 0-15: the VGA colours.
constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0xaa, 0x00, 0x00},
    {0x00, 0xaa, 0x00},
    {0xaa, 0x55, 0x00},
    {0x00, 0x00, 0xaa},
    {0xaa, 0x00, 0xaa},
    {0x00, 0xaa, 0xaa},
    {0xaa, 0xaa, 0xaa},
    {0x55, 0x55, 0x55},
    {0xff, 0x55, 0x55},
    {0x55, 0xff, 0x55},
    {0xff, 0xff, 0x55},
    {0x55, 0x55, 0xff},
    {0xff, 0x55, 0xff},
    {0x55, 0xff, 0xff},
    {0xff, 0xff, 0xff},
}};

// Index 16-255 of the 256-colour set: the 6x6x6 cube, then the grey ramp.
constexpr Rgb colour_256(int index) {
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  if (index < 232) {
    const int i = index - 16;
    return {levels[i / 36], levels[(i / 6) % 6], levels[i % 6]};
  }
  const int grey = 8 + 10 * (index - 232);
  return {grey, grey, grey};
}

// The WCAG 2 relative luminance and contrast ratio.
inline double luminance(Rgb colour) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

inline double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace varnethil::testing
