#include "editors/player_sheet.h"

#include "app/app.h"
#include "app/header.h"
#include "editors/help_lines.h"
#include "editors/player_fields.h"
#include "editors/player_name.h"

namespace varnethil {

void draw_sheet_line(Screen& screen, const PlayerRecord& record, const PlayerField& field) {
  screen.set_text_place(field.sheet.row, field.sheet.column, kLabelColours);
  switch (field.kind) {
    case FieldKind::kName:
      screen.screen_printf(field.sheet.format, PlayerNameText(record).text);
      break;
    case FieldKind::kNumber:
      screen.screen_printf(field.sheet.format, static_cast<unsigned>(field.target.get(record)));
      break;
    case FieldKind::kChoice:
      screen.screen_printf(field.sheet.format, field.names->name(field.target.get(record)));
      break;
    case FieldKind::kLetter:
      // The byte itself: 0x0B and 0x0C are the male and female signs.
      screen.screen_printf(field.sheet.format, static_cast<int>(field.target.get(record)));
      break;
  }
}

void draw_player_sheet(App& app, int player) {
  Screen& screen = app.screen;
  const PlayerRecord& record = app.party.image.players[player];
  draw_header(screen);
  for (const PlayerField& field : player_fields) draw_sheet_line(screen, record, field);
  screen.set_text_place(23, 1, kLabelColours);
  screen.screen_printf("Hit TAB for options on weapons, armour, and type");
  screen.set_text_place(kMoveAroundHelpRow, 1, kLabelColours);
  screen.screen_printf("%s", kMoveAroundHelp);
}

}  // namespace varnethil
