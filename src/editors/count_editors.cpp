#include "editors/count_editors.h"

#include "editors/editors.h"

namespace varnethil {
namespace {

// Every count column lies directly after its label's colon, and the grid
// holds exactly the screen's items.
constexpr bool well_formed(const CountScreen& s) {
  if (s.items != s.item_rows * s.columns) return false;
  for (int c = 0; c < s.columns; ++c)
    if (s.count_columns[c] != s.label_columns[c] + s.label_width + 1) return false;
  return true;
}

}  // namespace

constexpr CountScreen armour_count_screen{.counts = [](PartyImage& p) { return p.armour_counts; },
                                          .names = &armour_names,
                                          .items = 8,
                                          .item_rows = 8,
                                          .columns = 1,
                                          .label_width = 12,
                                          .label_columns = {1, 0},
                                          .count_columns = {14, 0},
                                          .prompt_row = 13};
constexpr CountScreen weapon_count_screen{.counts = [](PartyImage& p) { return p.weapon_counts; },
                                          .names = &weapon_names,
                                          .items = 16,
                                          .item_rows = 8,
                                          .columns = 2,
                                          .label_width = 13,
                                          .label_columns = {1, 40},
                                          .count_columns = {15, 54},
                                          .prompt_row = 13};
constexpr CountScreen spell_count_screen{.counts = [](PartyImage& p) { return p.spell_counts; },
                                         .names = &spell_names,
                                         .items = 26,
                                         .item_rows = 13,
                                         .columns = 2,
                                         .label_width = 11,
                                         .label_columns = {1, 40},
                                         .count_columns = {13, 52},
                                         .prompt_row = 19};
constexpr CountScreen reagent_count_screen{.counts = [](PartyImage& p) { return p.reagent_counts; },
                                           .names = &reagent_names,
                                           .items = 8,
                                           .item_rows = 8,
                                           .columns = 1,
                                           .label_width = 12,
                                           .label_columns = {1, 0},
                                           .count_columns = {14, 0},
                                           .prompt_row = 13};
static_assert(well_formed(armour_count_screen) && well_formed(weapon_count_screen) && well_formed(spell_count_screen) &&
              well_formed(reagent_count_screen));

void draw_armour_screen(App& app) { draw_count_screen(app, armour_count_screen); }
void draw_weapons_screen(App& app) { draw_count_screen(app, weapon_count_screen); }
void draw_spells_screen(App& app) { draw_count_screen(app, spell_count_screen); }
void draw_reagents_screen(App& app) { draw_count_screen(app, reagent_count_screen); }

void edit_armour(App& app) { edit_counts(app, armour_count_screen); }
void edit_weapons(App& app) { edit_counts(app, weapon_count_screen); }
void edit_spells(App& app) { edit_counts(app, spell_count_screen); }
void edit_reagents(App& app) { edit_counts(app, reagent_count_screen); }

}  // namespace varnethil
