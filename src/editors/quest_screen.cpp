#include "editors/quest_screen.h"

#include "app/app.h"
#include "editors/quest_cells.h"

namespace varnethil {
namespace {

// A virtue from the file can be as wide as a 16-bit number; the columns a
// wider value (or its field) once covered are blanked again when it shrinks.
constexpr int kWidestVirtue = 5;

void draw_value(Screen& screen, const PartyImage& image, const QuestCell& cell) {
  const int row = cell.screen_row(), column = cell.value_column();
  switch (cell.kind) {
    case QuestCellKind::kVirtue: {
      const unsigned value = quest_number(image, cell);
      screen.print_at(row, column, kValueColours, "%3u", value);
      const int shown = value > 9999 ? 5 : value > 999 ? 4 : 3;
      if (shown < kWidestVirtue) screen.print_at(row, column + shown, kLabelColours, "%*s", kWidestVirtue - shown, "");
      break;
    }
    case QuestCellKind::kMoves:
      screen.print_at(row, column, kValueColours, "%10lu", static_cast<unsigned long>(quest_number(image, cell)));
      break;
    case QuestCellKind::kYesNo:
      screen.print_at(row, column, kValueColours, "%s", quest_bit(image, cell) ? "Y" : "N");
      break;
  }
}

}  // namespace

void draw_quest_screen(App& app) {
  Screen& screen = app.screen;
  for (const QuestCell& cell : quest_cells) {
    if (cell.names)
      screen.print_at(cell.screen_row(), cell.label_column(), kLabelColours, cell.label,
                      cell.names->name(static_cast<std::uint32_t>(cell.name)));
    else
      screen.print_at(cell.screen_row(), cell.label_column(), kLabelColours, "%s", cell.label);
    screen.print_at(cell.screen_row(), cell.colon_column(), kLabelColours, ":");
    draw_value(screen, app.party.image, cell);
  }
  screen.print_at(23, 1, kLabelColours, "Virtues: 0=Avatar 1-127 good->bad");
  screen.print_at(24, 1, kLabelColours, "Moves Made: 0-4294967295");
  screen.print_at(25, 1, kLabelColours, "Everything else: Y/N  ESCape when done.");
}

}  // namespace varnethil
