/*
 * Paints a player's record as text and lists a choice field's names in a box over it.
 * draw_player_sheet repaints the screen by running draw_sheet_line over the field rows; that takes
 * the value from the party image through the field table, and the place and format from
 * player_layout. The image is only read here.
 */
#include "editors/player_sheet.h"

#include "app/app.h"
#include "app/header.h"
#include "editors/help_lines.h"
#include "editors/player_fields.h"

namespace varnethil {

void draw_sheet_line(Screen& screen, const PartyImage& image, int player, int k) {
  const FieldRef ref = screen_field(FieldScreen::kPlayer, k, player);
  const PlayerFieldLayout& layout = player_layout[static_cast<std::size_t>(k)];
  const SheetLine& line = layout.sheet;
  // The kind decides what the layout's format receives: a string for a name or a choice, an int
  // for a letter, an unsigned for the rest. Row k of both tables must therefore agree.
  switch (ref.field->kind) {
    case FieldKind::kName:
      screen.print_at(line.row, line.column, kLabelColours, line.format, stored_name(image, ref).c_str());
      break;
    // The names come from the layout's box, so a choice row must have one.
    case FieldKind::kChoice:
      screen.print_at(line.row, line.column, kLabelColours, line.format,
                      layout.box->names->name(stored_value(image, ref)));
      break;
    case FieldKind::kLetter:
      // The byte itself: 0x0B and 0x0C are the male and female signs.
      screen.print_at(line.row, line.column, kLabelColours, line.format, static_cast<int>(stored_value(image, ref)));
      break;
    default:
      screen.print_at(line.row, line.column, kLabelColours, line.format,
                      static_cast<unsigned>(stored_value(image, ref)));
      break;
  }
}

void draw_player_sheet(App& app, int player) {
  Screen& screen = app.screen;
  draw_header(screen);
  for (int k = 0; k < static_cast<int>(kPlayerFieldCount); ++k) draw_sheet_line(screen, app.party.image, player, k);
  screen.print_at(23, 1, kLabelColours, "Hit TAB for options on weapons, armour, and type");
  screen.print_at(kMoveAroundHelpRow, 1, kLabelColours, "%s", kMoveAroundHelp);
}

namespace {
// The option box's list: from row 9, eight numbers a column.
constexpr int kListTop = 9;
constexpr int kEntriesPerColumn = 8;
}  // namespace

void show_option_box(Screen& screen, const OptionBox& box) {
  screen.draw_box(box.top, box.left, box.bottom, box.right, kValueColours.foreground, kValueColours.background);
  for (int i = 0; i < kEntriesPerColumn; ++i) {
    for (const OptionColumn& column : box.columns) {
      // A column whose first is 8 shows number 11 at i = 3, on screen row 12.
      const int number = column.first + i;
      screen.print_at(kListTop + i, column.column, kValueColours, column.format, number,
                      box.names->name(static_cast<unsigned>(number)));
    }
  }
  screen.print_at(box.bottom, 34, kValueColours, " Hit any key ");
  (void)screen.read_key();
}

}  // namespace varnethil
