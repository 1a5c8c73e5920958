#include "editors/quest_screen.h"

#include "app/app.h"
#include "editors/quest_cells.h"

namespace varnethil {
namespace {

// A virtue from the file can be as wide as a 16-bit number; the columns a
// wider value (or its field) once covered are blanked again when it shrinks.
constexpr int kWidestVirtue = 5;

void draw_value(Screen& screen, const PartyImage& image, const QuestCell& cell) {
  screen.set_text_place(cell.screen_row(), cell.value_column(), kValueColours);
  switch (cell.kind) {
    case QuestCellKind::kVirtue: {
      const unsigned value = quest_number(image, cell);
      screen.screen_printf("%3u", value);
      const int shown = value > 9999 ? 5 : value > 999 ? 4 : 3;
      if (shown < kWidestVirtue) {
        screen.set_text_place(cell.screen_row(), cell.value_column() + shown, kLabelColours);
        screen.screen_printf("%*s", kWidestVirtue - shown, "");
      }
      break;
    }
    case QuestCellKind::kMoves:
      screen.screen_printf("%10lu", static_cast<unsigned long>(quest_number(image, cell)));
      break;
    case QuestCellKind::kYesNo:
      screen.screen_printf("%s", quest_bit(image, cell) ? "Y" : "N");
      break;
  }
}

}  // namespace

void draw_quest_screen(App& app) {
  Screen& screen = app.screen;
  for (const QuestCell& cell : quest_cells()) {
    screen.set_text_place(cell.screen_row(), cell.label_column(), kLabelColours);
    screen.screen_printf("%s", cell.label.c_str());
    screen.set_text_place(cell.screen_row(), cell.colon_column(), kLabelColours);
    screen.screen_printf(":");
    draw_value(screen, app.party.image, cell);
  }
  screen.set_text_place(23, 1, kLabelColours);
  screen.screen_printf("Virtues: 0=Avatar 1-127 good->bad");
  screen.set_text_place(24, 1, kLabelColours);
  screen.screen_printf("Moves Made: 0-4294967295");
  screen.set_text_place(25, 1, kLabelColours);
  screen.screen_printf("Everything else: Y/N  ESCape when done.");
}

}  // namespace varnethil
