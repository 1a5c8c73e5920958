#pragma once
// The four inventory count screens: their parameter rows and their drawing
// procedures (the editors themselves are declared in editors/editors.h).

#include "editors/count_screen.h"

namespace varnethil {

extern const CountScreen armour_count_screen;
extern const CountScreen weapon_count_screen;
extern const CountScreen spell_count_screen;
extern const CountScreen reagent_count_screen;

void draw_armour_screen(App& app);
void draw_weapons_screen(App& app);
void draw_spells_screen(App& app);
void draw_reagents_screen(App& app);

}  // namespace varnethil
