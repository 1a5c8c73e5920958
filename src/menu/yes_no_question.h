#pragma once
// A question of two lines, answered on the second by one letter: the save
// question, the question whether to overwrite a changed file, and the
// question whether to edit a file of another size.

#include "screen/field_editor.h"

namespace varnethil {

class Screen;

struct YesNoAnswer {
  FieldExit exit;  // the key that left the answer field
  bool yes;        // the answer shown then is "Y" or "y"
  bool no;         // the answer shown then is "N", "n" or a blank
};

// Shows first_line on row and second_line below it, and edits the answer at
// column of the second line, starting from shown.
YesNoAnswer ask_yes_no(Screen& screen, int row, const char* first_line, const char* second_line, int column,
                       const char* shown);

// The same, asked until the answer is yes or no or the field is left with
// Esc: any other character is taken for a slip of the finger, answered with
// the alert tone, and the field opens again from shown.
YesNoAnswer ask_until_yes_or_no(Screen& screen, int row, const char* first_line, const char* second_line, int column,
                                const char* shown);

}  // namespace varnethil
