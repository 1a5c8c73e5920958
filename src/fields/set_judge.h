#pragma once
// Judging a value given from outside for a field: as the field's screen
// judges the same text typed into it, but whole, as a script means it.

#include <string_view>

#include "fields/field_judge.h"
#include "fields/field_table.h"

namespace varnethil {

// value: the text as given, escapes and all (\\ and \xHH, the hexadecimal
// digits in either case). A value that reads as the stored value's print
// form is kept, bytes untouched: "\x58" keeps a health byte 'X', which "X"
// would not. Otherwise, of its bytes:
// - a name is refused when wider than the field or holding a character the
//   field editor does not let in, else padded with blanks to the field's
//   width, as typed text comes back, and judged;
// - any other value that is empty is refused ("an empty value");
// - a number or a choice is decimal digits alone, any count of them, within
//   the field's range ("is not a number", "is outside 0-99");
// - a letter or Y or N is one character, a location four: any other text is
//   refused with the field's reason, and a location half accepted is
//   refused whole.
// A value whose escapes are bad (see unescape_value) is refused.
Judgement judge_set_value(const PartyImage& image, FieldRef ref, std::string_view value);

}  // namespace varnethil
