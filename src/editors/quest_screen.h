#pragma once
// The quest status screen's grid and help lines.

namespace varnethil {

struct App;

// Draws every label, colon and value of the grid and the three help lines in
// place: no clearing, no header.
void draw_quest_screen(App& app);

}  // namespace varnethil
