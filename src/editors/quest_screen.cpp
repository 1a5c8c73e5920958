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

constexpr const char* kHelpLines[] = {
    "Virtues: 0=Avatar 1-127 good->bad",
    "Moves Made: 0-4294967295",
    "Everything else: Y/N  ESCape when done.",
};
constexpr int kHelpWidth = 39;  // the longest line's

// The rows the help lines and the blank row above them take.
constexpr int kFirstHelpRow = 22, kLastHelpRow = 25;

// The help lines stand on rows 23-25, or on rows 22-24 (row 22 is blank
// otherwise) when the terminal shows 24 rows; each row is written whole, so
// the lines move up or down over what they showed before.
void draw_quest_help(Screen& screen) {
  const int top = quest_help_top_row(screen.shown_rows());
  for (int row = kFirstHelpRow; row <= kLastHelpRow; ++row) {
    const int line = row - top;
    screen.print_at(row, 1, kLabelColours, "%-*s", kHelpWidth, line >= 0 && line < 3 ? kHelpLines[line] : "");
  }
}

}  // namespace

int quest_help_top_row(int shown_rows) { return shown_rows < kScreenRows ? 22 : 23; }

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
  screen.draw_by_shown_rows(draw_quest_help);
}

}  // namespace varnethil
