#include "editors/player_sheet.h"

#include "app/app.h"
#include "app/header.h"
#include "editors/help_lines.h"
#include "editors/player_fields.h"
#include "editors/player_name.h"

namespace varnethil {

void draw_sheet_line(Screen& screen, const PlayerRecord& record, const PlayerField& field) {
  const SheetLine& line = field.sheet;
  const std::uint32_t value = field.target.get(record);
  switch (field.kind) {
    case FieldKind::kName:
      screen.print_at(line.row, line.column, kLabelColours, line.format, PlayerNameText(record).text);
      break;
    case FieldKind::kNumber:
      screen.print_at(line.row, line.column, kLabelColours, line.format, static_cast<unsigned>(value));
      break;
    case FieldKind::kChoice:
      screen.print_at(line.row, line.column, kLabelColours, line.format, field.names->name(value));
      break;
    case FieldKind::kLetter:
      // The byte itself: 0x0B and 0x0C are the male and female signs.
      screen.print_at(line.row, line.column, kLabelColours, line.format, static_cast<int>(value));
      break;
  }
}

void draw_player_sheet(App& app, int player) {
  Screen& screen = app.screen;
  const PlayerRecord& record = app.party.image.players[player];
  draw_header(screen);
  for (const PlayerField& field : player_fields) draw_sheet_line(screen, record, field);
  screen.print_at(23, 1, kLabelColours, "Hit TAB for options on weapons, armour, and type");
  screen.print_at(kMoveAroundHelpRow, 1, kLabelColours, "%s", kMoveAroundHelp);
}

}  // namespace varnethil
