/*
 * Draws and edits a grid of counts whose shape comes from a CountScreen and whose contents come
 * from the field table. The same two placing functions serve the drawing and the edit field, so
 * both land on the same cells. An editor draws its whole screen once, then run_field_cycle drives
 * a CountCycle, which repaints single counts from the stored image.
 */
#include "editors/count_screen.h"

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/field_cycle.h"
#include "editors/help_lines.h"
#include "editors/number_field_text.h"

namespace varnethil {
namespace {

constexpr int kFirstItemRow = 5;

void redraw_count(App& app, const CountScreen& screen, int item) {
  const FieldRef ref = screen_field(screen.screen, item);
  show_stored_number(app.screen, count_row(screen, item), count_column(screen, item), ref.field->width,
                     stored_value(app.party.image, ref));
}

// Every key but Enter, F11 and F12 moves on or back; an entry out of range
// is dropped without a word.
class CountCycle : public FieldCycleScreen {
 public:
  CountCycle(App& app, const CountScreen& screen) : FieldCycleScreen(screen.screen), app_(app), screen_(screen) {}

  FieldPlace place(int item) const override {
    return {count_row(screen_, item), count_column(screen_, item), kEditColours};
  }
  RefusalPolicy refusal(int) const override { return RefusalPolicy::kSilentStay; }
  // The field opens cut to its width, so a stored 150 in a two-wide field shows as 15; Enter
  // without typing still judges 150.
  bool opens_with_whole_start_text() const override { return false; }
  // Called before the cycle moves to another field, so typed text that was not stored is painted
  // over with the stored count.
  void show_stored(int item) override { redraw_count(app_, screen_, item); }

 private:
  // Both are held by reference and must outlive the cycle, which edit_counts keeps as a local.
  App& app_;
  const CountScreen& screen_;
};

}  // namespace

int count_row(const CountScreen& screen, int item) { return kFirstItemRow + item % screen.item_rows; }

// Items count from 0. With 13 item_rows, item 14 falls in the second column (14 / 13 = 1) on row 5
// + 1 = 6; labels at 40, 11 wide, put its count at 40 + 11 + 1 = 52. There are two label columns,
// so item must stay below twice item_rows.
int count_column(const CountScreen& screen, int item) {
  return screen.label_columns[item / screen.item_rows] + screen.label_width + 1;
}

void draw_count_screen(App& app, const CountScreen& screen) {
  Screen& s = app.screen;
  draw_header(s);
  // At least one field is needed, since the prompt takes its range from items[0].
  const std::span<const Field> items = screen_fields(screen.screen);
  for (int item = 0; item < static_cast<int>(items.size()); ++item) {
    s.print_at(count_row(screen, item), screen.label_columns[item / screen.item_rows], kLabelColours,
               "%-*s:", screen.label_width, field_words(items[static_cast<std::size_t>(item)]).c_str());
    redraw_count(app, screen, item);
  }
  // Every count of a screen has the same range.
  s.print_at(screen.prompt_row, 1, kLabelColours, "Enter amount for each item (%s)", field_range(items[0]).c_str());
  s.print_at(kMoveAroundHelpRow, 1, kLabelColours, "%s", kMoveAroundHelp);
}

void edit_counts(App& app, const CountScreen& screen) {
  draw_count_screen(app, screen);
  CountCycle cycle(app, screen);
  run_field_cycle(app, cycle);
}

namespace {

// The layouts that tell the four inventory count screens apart.
constexpr CountScreen armour_count_screen{
    .screen = FieldScreen::kArmour, .item_rows = 8, .label_width = 12, .label_columns = {1, 0}, .prompt_row = 13};
constexpr CountScreen weapon_count_screen{
    .screen = FieldScreen::kWeapons, .item_rows = 8, .label_width = 13, .label_columns = {1, 40}, .prompt_row = 13};
// Thirteen rows from row 5 end at row 17, so this prompt stands lower than the others, whose eight
// rows end at row 12.
constexpr CountScreen spell_count_screen{
    .screen = FieldScreen::kSpells, .item_rows = 13, .label_width = 11, .label_columns = {1, 40}, .prompt_row = 19};
constexpr CountScreen reagent_count_screen{
    .screen = FieldScreen::kReagents, .item_rows = 8, .label_width = 12, .label_columns = {1, 0}, .prompt_row = 13};

}  // namespace

void edit_armour(App& app) { edit_counts(app, armour_count_screen); }
void edit_weapons(App& app) { edit_counts(app, weapon_count_screen); }
void edit_spells(App& app) { edit_counts(app, spell_count_screen); }
void edit_reagents(App& app) { edit_counts(app, reagent_count_screen); }

}  // namespace varnethil
