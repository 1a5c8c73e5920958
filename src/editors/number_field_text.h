#pragma once
// The two faces of a stored number on the editor screens: shown right-aligned
// in value colours, and prepared left-aligned as a field's edit text.

#include <cstddef>

#include "screen/screen.h"

namespace varnethil {

// The widest a 16-bit count can show ("65535").
constexpr int kWidestCount = 5;

// At (row, column) in value colours, value right-aligned in width ("%*lu").
// A value only a file can bring may show wider than width, up to a 16-bit
// count's five digits; the cells after the value, up to the widest it can
// show, are blanked in label colours, so a shorter value shown later leaves
// nothing of a wider one behind.
void show_stored_number(Screen& screen, int row, int column, int width, unsigned long value);

constexpr std::size_t kNumberTextSize = 24;

}  // namespace varnethil
