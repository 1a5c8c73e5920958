/*
 * Draws a two-line question, edits a one-letter answer and sorts it into yes, no or neither; the
 * repeating form calls the single one until the answer settles or Esc is pressed.
 */
#include "menu/yes_no_question.h"

#include "base/ascii_case.h"
#include "screen/screen.h"

namespace varnethil {

YesNoAnswer ask_yes_no(Screen& screen, int row, const char* first_line, const char* second_line, int column,
                       const char* shown) {
  screen.print_at(row, 1, kLabelColours, "%s", first_line);
  screen.print_at(row + 1, 1, kLabelColours, "%s", second_line);
  EditText text(shown, 1);
  const FieldExit exit = edit_field(screen, text, row + 1, column, kValueColours).exit;
  // Sorted whatever key left the field, so yes may be true after Esc and callers must check exit
  // too.
  const char answer = ascii_upper(text.c_str()[0]);
  // Delete leaves the field empty, Backspace a blank: either says no.
  return {exit, answer == 'Y', answer == 'N' || answer == ' ' || answer == '\0'};
}

YesNoAnswer ask_until_yes_or_no(Screen& screen, int row, const char* first_line, const char* second_line, int column,
                                const char* shown) {
  for (;;) {
    const YesNoAnswer answer = ask_yes_no(screen, row, first_line, second_line, column, shown);
    // An "x" sets neither flag, so it loops.
    if (answer.exit == FieldExit::FIELD_ESCAPE || answer.yes || answer.no) return answer;
    screen.alert_tone();
  }
}

}  // namespace varnethil
