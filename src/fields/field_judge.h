#pragma once
// The one judge of a field's text, for every screen and for a value given
// from outside: text in, an accepted value or a refusal with its reason out.
// It sounds nothing and flags nothing; what a screen does with a refusal is
// the screen's own policy.

#include <cstdint>
#include <string>
#include <string_view>

#include "fields/field_table.h"

namespace varnethil {

struct Judgement {
  enum class Outcome {
    kAccepted,
    // Accepted, and the field's bytes stay as they are.
    kKept,
    // A location whose x is accepted and whose y is refused; value holds x.
    kFirstHalf,
    kRefused,
  };
  Outcome outcome;
  // The value to store: a number, a letter's byte, a bit (0 or 1), or a
  // location as x * 256 + y.
  std::uint32_t value = 0;
  // A name's text, at most 15 characters, as it is stored.
  std::string name{};
  // Why it was refused: "is outside 0-99", "is not Y or N", ...
  std::string reason{};

  bool accepted() const { return outcome == Outcome::kAccepted || outcome == Outcome::kKept; }
};

// The text as an Enter gives it: the number reader with the field's range,
// the first character upper-cased for a letter or a yes/no answer, the four
// hexadecimal digits of a location, a name's first 15 characters.
Judgement judge_field(const Field& field, std::string_view text);

// The text a screen's field starts from, made from the stored value and not
// yet cut to the field's width: a number left-aligned in the width, a name
// up to its NUL, a letter or Y or N, a location's four digits.
std::string start_text(const PartyImage& image, FieldRef ref);

}  // namespace varnethil
