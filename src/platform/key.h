#pragma once
// A key as the screens read it: one value, whether an ordinary character,
// an extended key with its scan code, or a bracketed paste with its text.

#include <cstdint>
#include <string>
#include <utility>

namespace varnethil {

namespace scan_codes {
constexpr std::uint8_t kShiftTab = 15, kF1 = 59, kF10 = 68, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                       kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83, kF11 = 133, kF12 = 134;
// Alt+key, Ctrl+arrow and any other sequence nothing is defined for: one
// extended key that no screen acts on.
constexpr std::uint8_t kUnknown = 0xFF;
}  // namespace scan_codes

enum class KeyKind : std::uint8_t { kCharacter, kExtended, kPaste };

struct Key {
  KeyKind kind = KeyKind::kCharacter;
  std::uint8_t code = 0;  // the character's byte, or the scan code; 0 for a paste
  std::string text;       // a paste's text, as sent

  static Key ch(char c) { return Key{KeyKind::kCharacter, static_cast<std::uint8_t>(c), {}}; }
  static Key ext(std::uint8_t scan_code) { return Key{KeyKind::kExtended, scan_code, {}}; }
  static Key paste(std::string text) { return Key{KeyKind::kPaste, 0, std::move(text)}; }

  bool is_character() const { return kind == KeyKind::kCharacter; }
  bool is_extended() const { return kind == KeyKind::kExtended; }
  bool is_paste() const { return kind == KeyKind::kPaste; }
  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace varnethil
