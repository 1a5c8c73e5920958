/*
 * Ties four inventory screens to the one count engine: each edit function passes its own constant
 * layout to edit_counts, and nothing but the layout differs here.
 */
#include "editors/count_screen.h"
#include "editors/editors.h"

namespace varnethil {
namespace {

// The layouts that tell the four inventory count screens apart.
constexpr CountScreen armour_count_screen{
    .screen = FieldScreen::kArmour, .item_rows = 8, .label_width = 12, .label_columns = {1, 0}, .prompt_row = 13};
// Item 8 starts the second column: row 5, with its count at 40 + 13 + 1 = 54.
constexpr CountScreen weapon_count_screen{
    .screen = FieldScreen::kWeapons, .item_rows = 8, .label_width = 13, .label_columns = {1, 40}, .prompt_row = 13};
constexpr CountScreen spell_count_screen{
    .screen = FieldScreen::kSpells, .item_rows = 13, .label_width = 11, .label_columns = {1, 40}, .prompt_row = 19};
// The second column start is 0, so this layout suits at most eight items.
constexpr CountScreen reagent_count_screen{
    .screen = FieldScreen::kReagents, .item_rows = 8, .label_width = 12, .label_columns = {1, 0}, .prompt_row = 13};

}  // namespace

void edit_armour(App& app) { edit_counts(app, armour_count_screen); }
void edit_weapons(App& app) { edit_counts(app, weapon_count_screen); }
void edit_spells(App& app) { edit_counts(app, spell_count_screen); }
void edit_reagents(App& app) { edit_counts(app, reagent_count_screen); }

}  // namespace varnethil
