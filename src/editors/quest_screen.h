#pragma once
// The quest status screen's grid and help lines.

namespace varnethil {

struct App;

// The row of the first of the three help lines, for the rows the terminal
// shows.
int quest_help_top_row(int shown_rows);

// Draws every label, colon and value of the grid and the three help lines in
// place: no clearing, no header.
void draw_quest_screen(App& app);

}  // namespace varnethil
