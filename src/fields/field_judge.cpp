/*
 * Turns typed text into a Judgement and a stored value back into the text an edit starts from.
 * judge_field picks the rule by the field's kind and takes the limits and letters from its table
 * row, so the reason for a refusal names the same limits that were applied. The image is read in
 * start_text alone and changed nowhere here.
 */
#include "fields/field_judge.h"

#include <cstdio>

#include "base/ascii_case.h"
#include "fields/field_text.h"
#include "screen/number_reader.h"

namespace varnethil {
namespace {

Judgement refused(std::string reason) { return {.outcome = Judgement::Outcome::kRefused, .reason = std::move(reason)}; }
Judgement accepted(std::uint32_t value) { return {.outcome = Judgement::Outcome::kAccepted, .value = value}; }

// "is not one of M, F", "is not one of G, D, S, P".
std::string letters_reason(const Field& field) {
  std::string reason = "is not one of ";
  for (std::size_t i = 0; i < field.letters.size(); ++i) {
    if (i > 0) reason += ", ";
    reason += field.letters[i].letter;
  }
  return reason;
}

Judgement judge_number(const Field& field, std::string_view text) {
  // The copy gives the reader a NUL-terminated string, which a string_view does not promise. 64
  // bits hold the moves limit of 4294967295 as well as a negative result.
  const std::int64_t number = read_typed_number(std::string(text).c_str());
  if (number < field.low || number > field.high) return refused("is outside " + field_range(field));
  return accepted(static_cast<std::uint32_t>(number));
}

Judgement judge_location(std::string_view text) {
  int digit[4];
  // Missing digits count as bad ones, and characters after the fourth are ignored. "1A2F" gives
  // 0x1A2F; "1A2" gives kFirstHalf with 0x1A00.
  for (std::size_t i = 0; i < 4; ++i) digit[i] = i < text.size() ? hex_value(text[i]) : -1;
  if (digit[0] < 0 || digit[1] < 0) return refused("is not four hexadecimal digits");
  const auto x = static_cast<std::uint32_t>(16 * digit[0] + digit[1]);
  if (digit[2] < 0 || digit[3] < 0)
    return {.outcome = Judgement::Outcome::kFirstHalf, .value = x << 8, .reason = "is not four hexadecimal digits"};
  return accepted(x << 8 | static_cast<std::uint32_t>(16 * digit[2] + digit[3]));
}

}  // namespace

Judgement judge_field(const Field& field, std::string_view text) {
  const char first = text.empty() ? '\0' : ascii_upper(text[0]);
  switch (field.kind) {
    case FieldKind::kName: {
      // Without a NUL, find gives npos and the minimum is 15. An empty name is accepted too.
      const std::string_view typed = text.substr(0, std::min(text.find('\0'), std::size_t{kNameBytes - 1}));
      return {.outcome = Judgement::Outcome::kAccepted, .name = std::string(typed)};
    }
    case FieldKind::kNumber:
    case FieldKind::kChoice: return judge_number(field, text);
    case FieldKind::kLetter:
      // Only the first character counts, so "male" is M; empty text matches no letter.
      for (const LetterCode& code : field.letters)
        if (first == code.letter) return accepted(code.byte);
      return refused(letters_reason(field));
    case FieldKind::kYesNo:
      if (first == 'Y' || first == 'N') return accepted(first == 'Y');
      return refused("is not Y or N");
    case FieldKind::kLocation: return judge_location(text);
  }
  return refused("");
}

std::string start_text(const PartyImage& image, FieldRef ref) {
  const Field& field = *ref.field;
  const std::uint32_t stored = stored_value(image, ref);
  char text[32];
  switch (field.kind) {
    case FieldKind::kName: return stored_name(image, ref);
    case FieldKind::kNumber:
    case FieldKind::kChoice: std::snprintf(text, sizeof text, "%-*u", field.width, stored); return text;
    case FieldKind::kLetter: {
      const LetterCode* code = letter_for(field, stored);
      // For a byte without a letter, health starts from the byte itself and sex from a blank,
      // which judge_field refuses until a letter is typed.
      return std::string(1, code ? code->letter : field.starts_from_odd_byte ? static_cast<char>(stored) : ' ');
    }
    case FieldKind::kYesNo: return stored ? "Y" : "N";
    case FieldKind::kLocation: std::snprintf(text, sizeof text, "%04X", stored); return text;
  }
  return "";
}

}  // namespace varnethil
