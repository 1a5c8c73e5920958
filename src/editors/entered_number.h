#pragma once
// How every editor judges the number an Enter gives.

#include <cstdint>

#include "screen/number_reader.h"

namespace varnethil {

// A field comes back from Enter either edited or exactly as it was prepared
// from the stored value. Untouched, the stored value itself is judged, not
// the text cut to the field's width: a stored 150 in a two-wide field is 150,
// never 15. Edited, the typed text is read as a number.
inline std::int64_t entered_number(const char* text, bool edited, std::int64_t stored) {
  return edited ? read_typed_number(text) : stored;
}

}  // namespace varnethil
