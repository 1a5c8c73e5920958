#include "fields/set_judge.h"

#include <string>

#include "fields/field_text.h"

namespace varnethil {
namespace {

// What the field editor lets in: the printable characters but the two that
// end an edit.
bool typeable(char c) { return c >= 32 && c <= 126 && c != '[' && c != ']'; }

}  // namespace

Judgement judge_set_value(const PartyImage& image, FieldRef ref, std::string_view value) {
  using Outcome = Judgement::Outcome;
  const Field& field = *ref.field;
  // Compared as bytes: a health byte 'X' prints as \x58, and "X" is the same.
  if (unescape_value(print_value(image, ref)) == value) return {.outcome = Outcome::kKept};
  if (value.size() > static_cast<std::size_t>(field.width))
    return {.outcome = Outcome::kRefused, .reason = "is wider than " + std::to_string(field.width) + " characters"};
  for (const char c : value)
    if (!typeable(c)) return {.outcome = Outcome::kRefused, .reason = "holds a character no key types"};
  std::string typed(value);
  typed.resize(static_cast<std::size_t>(field.width), ' ');
  Judgement judgement = judge_field(field, typed);
  if (judgement.outcome == Outcome::kFirstHalf) judgement.outcome = Outcome::kRefused;
  return judgement;
}

}  // namespace varnethil
