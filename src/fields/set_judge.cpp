#include "fields/set_judge.h"

#include <algorithm>
#include <string>

#include "fields/field_text.h"
#include "platform/ascii_case.h"

namespace varnethil {
namespace {

// What the field editor lets in: the printable characters but the two that
// end an edit.
bool typeable(char c) { return c >= 32 && c <= 126 && c != '[' && c != ']'; }

// The value with the digits of its \xHH escapes upper-cased, as a print
// form writes them.
std::string with_upper_escapes(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] != '\\') continue;
    if (out[i + 1] == 'x')
      for (std::size_t j = i + 2; j < std::min(i + 4, out.size()); ++j) out[j] = ascii_upper(out[j]);
    ++i;  // past the escaped character: "\\x41" is a backslash and "x41"
  }
  return out;
}

}  // namespace

Judgement judge_set_value(const PartyImage& image, FieldRef ref, std::string_view text) {
  using Outcome = Judgement::Outcome;
  const Field& field = *ref.field;
  if (with_upper_escapes(text) == print_value(image, ref)) return {.outcome = Outcome::kKept};
  const std::optional<std::string> bytes = unescape_value(text);
  if (!bytes) return {.outcome = Outcome::kRefused, .reason = "has a backslash that is no escape"};
  const std::string_view value = *bytes;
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
