#include "editors/count_editors.h"

#include "editors/editors.h"

namespace varnethil {

constexpr CountScreen armour_count_screen{
    .screen = FieldScreen::kArmour, .item_rows = 8, .label_width = 12, .label_columns = {1, 0}, .prompt_row = 13};
constexpr CountScreen weapon_count_screen{
    .screen = FieldScreen::kWeapons, .item_rows = 8, .label_width = 13, .label_columns = {1, 40}, .prompt_row = 13};
constexpr CountScreen spell_count_screen{
    .screen = FieldScreen::kSpells, .item_rows = 13, .label_width = 11, .label_columns = {1, 40}, .prompt_row = 19};
constexpr CountScreen reagent_count_screen{
    .screen = FieldScreen::kReagents, .item_rows = 8, .label_width = 12, .label_columns = {1, 0}, .prompt_row = 13};

void draw_armour_screen(App& app) { draw_count_screen(app, armour_count_screen); }
void draw_weapons_screen(App& app) { draw_count_screen(app, weapon_count_screen); }
void draw_spells_screen(App& app) { draw_count_screen(app, spell_count_screen); }
void draw_reagents_screen(App& app) { draw_count_screen(app, reagent_count_screen); }

void edit_armour(App& app) { edit_counts(app, armour_count_screen); }
void edit_weapons(App& app) { edit_counts(app, weapon_count_screen); }
void edit_spells(App& app) { edit_counts(app, spell_count_screen); }
void edit_reagents(App& app) { edit_counts(app, reagent_count_screen); }

}  // namespace varnethil
