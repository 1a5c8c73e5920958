// The quest status editor: the cursor walks the grid's 34 cells, each opened
// in the field editor from its stored value; Enter checks and stores.
#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/field_cycle.h"
#include "editors/quest_screen.h"

namespace varnethil {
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
