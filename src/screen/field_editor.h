#pragma once
// The one line-input routine: edits a text in place in a field of fixed
// width and returns the key that ended the edit.

#include "screen/edit_text.h"
#include "screen/screen.h"

namespace varnethil {

enum class FieldExit {
  FIELD_ENTER = 0,
  FIELD_PAGE_UP = 1,
  FIELD_PAGE_DOWN = 2,
  FIELD_ESCAPE = 3,
  FIELD_TAB = 4,
  FIELD_BACK_TAB = 5,
  FIELD_UP = 6,
  FIELD_DOWN = 7,
  FIELD_F11 = 8,
  FIELD_F12 = 9,
};

// What a screen that walks a cycle of fields does after an edit: judge the
// entry (each screen decides what that means), go on to the next field, go
// back to the one before, open the same field again, or leave the screen.
enum class FieldMove { kJudge, kNext, kPrevious, kStay, kLeave };

FieldMove field_move(FieldExit exit);

// How an edit ended. edited tells whether any key changed the buffer
// (typing, Backspace, Del), so a caller can tell an entry returned exactly as
// prepared.
struct FieldResult {
  FieldExit exit;
  bool edited;
};

// On return `text` holds the edited text, never more than its width of
// characters. A text shorter than the field is edited as if blanks followed
// it; returned unchanged, it comes back exactly as passed.
FieldResult edit_field(Screen& screen, EditText& text, int row, int column, Colours colours);

}  // namespace varnethil
