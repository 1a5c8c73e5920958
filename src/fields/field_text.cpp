/*
 * Turns a field's stored value into one printable line, and escaped text back into bytes.
 * print_value picks the form by the field's kind and passes names through escape_value.
 * judge_set_value keeps a field untouched when the given text matches that form and otherwise
 * reads it with unescape_value, so the two directions must agree on the escapes.
 */
#include "fields/field_text.h"

#include <cstdio>

#include "fields/field_judge.h"

namespace varnethil {
namespace {

std::string byte_escape(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "\\x%02X", byte);
  return text;
}

}  // namespace

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string escape_value(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\')
      out += "\\\\";
    else if (byte < 32 || byte > 126)
      out += byte_escape(byte);
    else
      out += c;
  }
  return out;
}

std::optional<std::string> unescape_value(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_value(text[i + 2]) >= 0 &&
               hex_value(text[i + 3]) >= 0) {
      // Both digits are required, so a text ending in "\x4" gives nothing; "\x7E" gives 7 * 16 +
      // 14 = 126.
      out += static_cast<char>(hex_value(text[i + 2]) * 16 + hex_value(text[i + 3]));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string print_value(const PartyImage& image, FieldRef ref) {
  const Field& field = *ref.field;
  const std::uint32_t stored = stored_value(image, ref);
  switch (field.kind) {
    case FieldKind::kName: {
      std::string name = stored_name(image, ref);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      // A leading blank escaped, so that a --set-from line, whose blanks
      // around '=' are dropped, gives it back.
      std::string printed = escape_value(name);
      // One blank is enough: a name of blanks alone is already empty here.
      if (printed.starts_with(' ')) printed.replace(0, 1, "\\x20");
      return printed;
    }
    case FieldKind::kNumber:
    case FieldKind::kChoice: return std::to_string(stored);
    case FieldKind::kLetter: {
      const LetterCode* code = letter_for(field, stored);
      // Escaped even when the byte is printable: a stored 0x58 that no letter stands for prints as
      // "\x58", which can't be mistaken for a letter the field accepts.
      return code ? std::string(1, code->letter) : byte_escape(static_cast<unsigned char>(stored));
    }
    case FieldKind::kYesNo:
    case FieldKind::kLocation: return start_text(image, ref);
  }
  return "";
}

}  // namespace varnethil
