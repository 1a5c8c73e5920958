#pragma once
// Judging a value given from outside for a field, as the field's screen
// judges the same text typed into it.

#include <string_view>

#include "fields/field_judge.h"
#include "fields/field_table.h"

namespace varnethil {

// value: the bytes, escapes already undone. A value equal to the stored
// value's print form is kept, bytes untouched. Otherwise it is refused when
// wider than the field, or holding a character the field editor does not
// let in; else it is padded with blanks to the field's width, as typed text
// comes back, and judged. A location half accepted is refused whole.
Judgement judge_set_value(const PartyImage& image, FieldRef ref, std::string_view value);

}  // namespace varnethil
