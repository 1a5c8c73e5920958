#pragma once
// The editor screens the main menu opens. Each draws its screen, runs its
// editing loop and returns when the user presses Esc.

namespace varnethil {

struct App;

void edit_player_stats(App& app);
void edit_armour(App& app);
void edit_weapons(App& app);
void edit_spells(App& app);
void edit_reagents(App& app);
void edit_quest_items(App& app);
void edit_other_items(App& app);

}  // namespace varnethil
