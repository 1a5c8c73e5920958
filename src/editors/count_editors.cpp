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

// counts, names, items, rows, columns, label width, label columns, count columns, prompt row
constexpr CountScreen kArmour{[](PartyImage& p) { return p.armour_counts; }, &armour_names, 8, 8, 1, 12, {1, 0},
                              {14, 0}, 13};
constexpr CountScreen kWeapons{[](PartyImage& p) { return p.weapon_counts; }, &weapon_names, 16, 8, 2, 13, {1, 40},
                               {15, 54}, 13};
constexpr CountScreen kSpells{[](PartyImage& p) { return p.spell_counts; }, &spell_names, 26, 13, 2, 11, {1, 40},
                              {13, 52}, 19};
constexpr CountScreen kReagents{[](PartyImage& p) { return p.reagent_counts; }, &reagent_names, 8, 8, 1, 12,
                                {1, 0}, {14, 0}, 13};
static_assert(well_formed(kArmour) && well_formed(kWeapons) && well_formed(kSpells) && well_formed(kReagents));

const CountScreen armour_count_screen = kArmour;
const CountScreen weapon_count_screen = kWeapons;
const CountScreen spell_count_screen = kSpells;
const CountScreen reagent_count_screen = kReagents;

void draw_armour_screen(App& app) { draw_count_screen(app, armour_count_screen); }
void draw_weapons_screen(App& app) { draw_count_screen(app, weapon_count_screen); }
void draw_spells_screen(App& app) { draw_count_screen(app, spell_count_screen); }
void draw_reagents_screen(App& app) { draw_count_screen(app, reagent_count_screen); }

void edit_armour(App& app) { edit_counts(app, armour_count_screen); }
void edit_weapons(App& app) { edit_counts(app, weapon_count_screen); }
void edit_spells(App& app) { edit_counts(app, spell_count_screen); }
void edit_reagents(App& app) { edit_counts(app, reagent_count_screen); }

}  // namespace varnethil
