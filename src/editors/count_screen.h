#pragma once
// The one engine behind the four inventory count screens. A CountScreen is
// the row of parameters that tells one screen from another; everything else
// (layout rules, the editing loop, the 0-99 range) is shared.

#include "party/name_tables.h"
#include "party/party_image.h"

namespace varnethil {

struct App;

struct CountScreen {
  U16* (*counts)(PartyImage&);  // the screen's count array, entry i named by names entry i
  const NameTable* names;
  int items;
  int item_rows;         // items fill the left column first, from screen row 5
  int columns;           // 1 or 2
  int label_width;       // the name is left-aligned in this many characters, then ':'
  int label_columns[2];  // screen column of each column's labels
  int count_columns[2];  // screen column of each column's counts and fields
  int prompt_row;
};

// Where item k of a screen stands.
int count_row(const CountScreen& screen, int item);
int count_column(const CountScreen& screen, int item);

// The item after and before item k: one cycle in index order.
int next_count_item(const CountScreen& screen, int item);
int previous_count_item(const CountScreen& screen, int item);

// Draws the header, every name and count, the prompt and the help line.
void draw_count_screen(App& app, const CountScreen& screen);

// Draws the screen and edits its counts from the first item until Esc.
void edit_counts(App& app, const CountScreen& screen);

}  // namespace varnethil
