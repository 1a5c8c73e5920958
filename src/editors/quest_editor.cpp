// The quest status editor: the cursor walks the grid's 34 cells, each opened
// in the field editor from its stored value; Enter checks and stores.
#include <cctype>
#include <cstdio>

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/entered_number.h"
#include "editors/quest_cells.h"
#include "editors/quest_screen.h"
#include "screen/field_editor.h"

namespace varnethil {
namespace {

// Room for the widest edit text (a moves value of ten digits, or a virtue
// from the file of up to five) and its NUL.
constexpr int kEditTextSize = 16;

void prepare_edit_text(const PartyImage& image, const QuestCell& cell, char (&text)[kEditTextSize]) {
  switch (cell.kind) {
    case QuestCellKind::kVirtue:
      std::snprintf(text, sizeof text, "%-3u", static_cast<unsigned>(quest_number(image, cell)));
      break;
    case QuestCellKind::kMoves:
      std::snprintf(text, sizeof text, "%-10lu", static_cast<unsigned long>(quest_number(image, cell)));
      break;
    case QuestCellKind::kYesNo: std::snprintf(text, sizeof text, "%s", quest_bit(image, cell) ? "Y" : "N"); break;
  }
}

// Checks the entry of an Enter and stores it; false when it is refused.
bool store_entry(Party& party, const QuestCell& cell, const char* text, bool edited) {
  if (cell.kind == QuestCellKind::kYesNo) {
    const int answer = std::toupper(static_cast<unsigned char>(text[0]));
    if (answer != 'Y' && answer != 'N') return false;
    const bool on = answer == 'Y';
    if (quest_bit(party.image, cell) != on) {
      set_quest_bit(party.image, cell, on);
      party.changes_made = true;
    }
    return true;
  }
  const std::int64_t value = entered_number(text, edited, quest_number(party.image, cell));
  if (value < 0 || value > cell.maximum) return false;
  party.changes_made = true;  // also when the value equals the stored one
  store_quest_number(party.image, cell, static_cast<std::uint32_t>(value));
  return true;
}

}  // namespace

void edit_quest_items(App& app) {
  QuestCursor cursor;  // the virtue cell of "Honesty" on every visit
  draw_header(app.screen);
  draw_quest_screen(app);
  for (;;) {
    const QuestCell& cell = quest_cell(cursor);
    char text[kEditTextSize];
    prepare_edit_text(app.party.image, cell, text);
    const auto [exit, edited] =
        edit_field(app.screen, text, cell.screen_row(), cell.value_column(), kEditColours, cell.width);
    switch (field_move(exit)) {
      case FieldMove::kJudge:
        if (!store_entry(app.party, cell, text, edited)) {
          app.screen.alert_tone();  // the same field again, from the stored value
          break;
        }
        draw_quest_screen(app);
        cursor = next_quest_cell(cursor);
        break;
      case FieldMove::kNext:
        draw_quest_screen(app);
        cursor = next_quest_cell(cursor);
        break;
      case FieldMove::kPrevious:
        draw_quest_screen(app);
        cursor = previous_quest_cell(cursor);
        break;
      case FieldMove::kLeave: return;
      case FieldMove::kStay: break;  // nothing stored or redrawn; the same field again
    }
  }
}

}  // namespace varnethil
