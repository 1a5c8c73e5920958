#pragma once
// Judging a value given from outside for a field, as the field's screen
// judges the same text typed into it.

#include <string_view>

#include "fields/field_judge.h"
#include "fields/field_table.h"

namespace varnethil {

// value: the text as given, escapes and all (\\ and \xHH, the hexadecimal
// digits in either case). A value that reads as the stored value's print
// form is kept, bytes untouched: "\x58" keeps a health byte 'X', which "X"
// would not. Otherwise its bytes are refused when they are wider than the
// field, or hold a character the field editor does not let in; else they
// are padded with blanks to the field's width, as typed text comes back,
// and judged. A location half accepted is refused whole. A value whose
// escapes are bad (see unescape_value) is refused.
Judgement judge_set_value(const PartyImage& image, FieldRef ref, std::string_view value);

}  // namespace varnethil
