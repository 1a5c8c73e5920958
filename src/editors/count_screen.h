#pragma once
// The four inventory count screens (their editors declared with the others
// in editors/editors.h) and the one engine behind them. A CountScreen is the
// layout that tells one screen from another; the counts, their names and
// their range are the screen's rows of the field table.

#include "fields/field_table.h"

namespace varnethil {

struct App;

struct CountScreen {
  FieldScreen screen;
  int item_rows;         // items fill the left column first, from screen row 5
  int label_width;       // the name is left-aligned in this many characters, then ':'
  int label_columns[2];  // screen column of each column's labels
  int prompt_row;
};

// Where item k of a screen stands: its row, and its count's column, which
// lies directly after its label's colon.
int count_row(const CountScreen& screen, int item);
int count_column(const CountScreen& screen, int item);

// Draws the header, every name and count, the prompt and the help line.
void draw_count_screen(App& app, const CountScreen& screen);

// Draws the screen and edits its counts from the first item until Esc.
void edit_counts(App& app, const CountScreen& screen);

}  // namespace varnethil
