#pragma once
// A question of two lines, answered on the second by one letter: the save
// question and the question whether to overwrite a changed file.

#include "screen/field_editor.h"

namespace varnethil {

class Screen;

struct YesNoAnswer {
  FieldExit exit;  // the key that left the answer field
  bool yes;        // the answer shown then is "Y" or "y"
};

// Shows first_line on row and second_line below it, and edits the answer at
// column of the second line, starting from shown.
YesNoAnswer ask_yes_no(Screen& screen, int row, const char* first_line, const char* second_line, int column,
                       const char* shown);

}  // namespace varnethil
