#pragma once
// A stored number as the editor screens show it: right-aligned in value
// colours.

#include "screen/screen.h"

namespace varnethil {

// At (row, column) in value colours, value right-aligned in width ("%*lu").
// A value only a file can bring may show wider than width, up to a 16-bit
// count's five digits; the cells after the value, up to the widest it can
// show, are blanked in label colours, so a shorter value shown later leaves
// nothing of a wider one behind.
void show_stored_number(Screen& screen, int row, int column, int width, unsigned long value);

}  // namespace varnethil
