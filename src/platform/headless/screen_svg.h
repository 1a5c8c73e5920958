#pragma once
// Renders the cell model as an SVG picture of the text screen: every cell in
// its text-mode colours, the code-page-437 glyphs as Unicode text in a
// monospace font, the block characters as exact rectangles, and the cursor
// as the text-mode underline when it is shown. Used for the screen pictures
// in docs/screens.

#include <string>

#include "platform/screen_model.h"

namespace varnethil {

constexpr int kSvgCellWidth = 10;
constexpr int kSvgCellHeight = 20;

// The 16-colour text palette, index 0-15, as "#RRGGBB" (6 is brown, #AA5500).
const char* text_mode_rgb(int index);

std::string screen_to_svg(const ScreenModel& model);

}  // namespace varnethil
