#include "editors/quest_screen.h"

#include <string>

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/field_cycle.h"
#include "editors/number_field_text.h"

namespace varnethil {
namespace {

void draw_value(Screen& screen, const PartyImage& image, int cell) {
  const QuestPlace place = quest_place(cell);
  const FieldRef ref = screen_field(FieldScreen::kQuest, cell);
  const std::uint32_t value = stored_value(image, ref);
  if (ref.field->kind == FieldKind::kYesNo)
    screen.print_at(place.row, place.value_column, kValueColours, "%s", value ? "Y" : "N");
  else
    show_stored_number(screen, place.row, place.value_column, ref.field->width, value);
}

// Help line 0-2; the ranges it states are the rows' own.
std::string help_line(int line) {
  switch (line) {
    case 0:
      return "Virtues: 0=Avatar 1-" + std::to_string(screen_row(FieldScreen::kQuest, "virtue-of-honesty").high) +
             " good->bad";
    case 1: return "Moves Made: " + field_range(screen_row(FieldScreen::kQuest, "moves-made"));
    default: return "Everything else: Y/N  ESCape when done.";
  }
}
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
    screen.print_at(row, 1, kLabelColours, "%-*s", kHelpWidth, line >= 0 && line < 3 ? help_line(line).c_str() : "");
  }
}

}  // namespace

QuestPlace quest_place(int cell) {
  const bool left = cell < kQuestRowsPerColumn;
  return {.row = 5 + cell % kQuestRowsPerColumn,
          .label_column = left ? 1 : 40,
          .colon_column = left ? 24 : 57,
          .value_column = left ? 25 : 58};
}

int quest_help_top_row(int shown_rows) { return shown_rows < kScreenRows ? 22 : 23; }

void draw_quest_screen(App& app) {
  Screen& screen = app.screen;
  for (int cell = 0; cell < static_cast<int>(screen_fields(FieldScreen::kQuest).size()); ++cell) {
    const QuestPlace place = quest_place(cell);
    screen.print_at(place.row, place.label_column, kLabelColours, "%s",
                    field_words(*screen_field(FieldScreen::kQuest, cell).field).c_str());
    screen.print_at(place.row, place.colon_column, kLabelColours, ":");
    draw_value(screen, app.party.image, cell);
  }
  screen.draw_by_shown_rows(draw_quest_help);
}

namespace {

// The whole grid is drawn again after every store and every move; a refusal
// sounds the tone and opens the same cell again.
class QuestCycle : public FieldCycleScreen {
 public:
  explicit QuestCycle(App& app) : FieldCycleScreen(FieldScreen::kQuest), app_(app) {}

  FieldPlace place(int cell) const override {
    const QuestPlace place = quest_place(cell);
    return {place.row, place.value_column, kEditColours};
  }
  RefusalPolicy refusal(int) const override { return RefusalPolicy::kToneAndStay; }
  void show_stored(int) override { draw_quest_screen(app_); }

 private:
  App& app_;
};

}  // namespace

void edit_quest_items(App& app) {
  draw_header(app.screen);
  draw_quest_screen(app);
  QuestCycle cycle(app);  // from the virtue cell of "Honesty" on every visit
  run_field_cycle(app, cycle);
}

}  // namespace varnethil
