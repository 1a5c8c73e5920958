/*
 * Draws a framed list of numbered names and blocks until a key is read.
 */
#include "editors/option_box.h"

#include "editors/player_fields.h"
#include "screen/screen.h"

namespace varnethil {

namespace {
constexpr int kListTop = 9;
constexpr int kEntriesPerColumn = 8;
}  // namespace

void show_option_box(Screen& screen, const OptionBox& box) {
  screen.draw_box(box.top, box.left, box.bottom, box.right, kValueColours.foreground, kValueColours.background);
  // The list fills rows 9 to 16 whatever the box's top, so the box must span them. A column whose
  // first is 8 shows 10 at i = 2.
  for (int i = 0; i < kEntriesPerColumn; ++i) {
    for (const OptionColumn& column : box.columns) {
      const int number = column.first + i;
      screen.print_at(kListTop + i, column.column, kValueColours, column.format, number,
                      box.names->name(static_cast<unsigned>(number)));
    }
  }
  screen.print_at(box.bottom, 34, kValueColours, " Hit any key ");
  (void)screen.read_key();
}

}  // namespace varnethil
