#include "fields/set_judge.h"

#include <algorithm>
#include <string>

#include "base/ascii_case.h"
#include "fields/field_text.h"

namespace varnethil {
namespace {

using Outcome = Judgement::Outcome;

Judgement refused(std::string reason) { return {.outcome = Outcome::kRefused, .reason = std::move(reason)}; }

// What the field editor lets in: the printable characters but the two that
// end an edit.
bool typeable(char c) { return c >= 32 && c <= 126 && c != '[' && c != ']'; }

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

// A name is judged as typed: no wider than the field, only keys the editor
// takes, padded with blanks to the width as typed text comes back.
Judgement judge_name(const Field& field, std::string_view value) {
  if (value.size() > static_cast<std::size_t>(field.width))
    return refused("is wider than " + std::to_string(field.width) + (field.width == 1 ? " character" : " characters"));
  for (const char c : value)
    if (!typeable(c)) return refused("holds a character no key types");
  std::string typed(value);
  typed.resize(static_cast<std::size_t>(field.width), ' ');
  return judge_field(field, typed);
}

}  // namespace

Judgement judge_set_value(const PartyImage& image, FieldRef ref, std::string_view text) {
  const Field& field = *ref.field;
  if (with_upper_escapes(text) == print_value(image, ref)) return {.outcome = Outcome::kKept};
  const std::optional<std::string> bytes = unescape_value(text);
  if (!bytes) return refused("has a backslash that is no escape");
  const std::string_view value = *bytes;
  if (field.kind == FieldKind::kName) return judge_name(field, value);
  if (value.empty()) return refused("an empty value");
  if (field.kind == FieldKind::kNumber || field.kind == FieldKind::kChoice) {
    // Digits alone, whatever their count: the screen's reading would take
    // "12abc" as 12 and "abc" as 0, which no script means.
    if (!all_digits(value)) return refused("is not a number");
    return judge_field(field, value);
  }
  if (field.kind == FieldKind::kLocation) {
    // All four digits or nothing: a half the screen would keep is refused.
    Judgement judgement = judge_field(field, value.size() == 4 ? value : "");
    if (judgement.outcome == Outcome::kFirstHalf) judgement.outcome = Outcome::kRefused;
    return judgement;
  }
  // A letter or Y or N: one character, judged as its key; any other text
  // gets the field's own reason, which names what it takes.
  if (value.size() == 1) return judge_field(field, value);
  return refused(judge_field(field, "").reason);
}

}  // namespace varnethil
