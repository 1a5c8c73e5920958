#pragma once
// The quest status screen: its 34 cells, the quest rows of the field table,
// in two columns of 17, and its help lines. Its editor (declared with the
// others in editors/editors.h) walks the cells, each opened in the field
// editor from its stored value; Enter checks and stores.

#include <span>

#include "fields/field_table.h"

namespace varnethil {

struct App;

constexpr int kQuestRowsPerColumn = 17;

// Where cell k stands: the left column holds cells 0-16, top to bottom, the
// right one cells 17-33, from screen row 5.
struct QuestPlace {
  int row;
  int label_column;
  int colon_column;
  int value_column;
};
QuestPlace quest_place(int cell);

// The row of the first of the three help lines, for the rows the terminal
// shows.
int quest_help_top_row(int shown_rows);

// Draws every label, colon and value of the grid and the three help lines in
// place: no clearing, no header.
void draw_quest_screen(App& app);

}  // namespace varnethil
