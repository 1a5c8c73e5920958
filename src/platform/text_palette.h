#pragma once
// The colours of the text mode's 16 attributes, as the display shows them:
// the terminal backend matches them to a terminal's own colours, the
// pictures of the screens draw them.

#include <array>

namespace varnethil {

struct Rgb {
  int r, g, b;
};

// Colour 6 shows as brown (170, 85, 0), not dark yellow.
constexpr std::array<Rgb, 16> kTextPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace varnethil
