#pragma once
// Keys as the screens read them: an ordinary key is its character's byte, an
// extended key is kExtendedKey followed by its scan code.

#include <cstdint>

namespace varnethil {

// The byte that starts an extended key; its scan code comes next.
constexpr std::uint8_t kExtendedKey = 0;

namespace scan_codes {
constexpr std::uint8_t kShiftTab = 15, kF1 = 59, kF10 = 68, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77,
                       kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82, kDelete = 83, kF11 = 133, kF12 = 134;
// Alt+key, Ctrl+arrow and any other sequence nothing is defined for: one
// extended key that no screen acts on.
constexpr std::uint8_t kUnknown = 0xFF;
// A bracketed paste: one extended key, the pasted text kept beside it.
constexpr std::uint8_t kPaste = 0xFE;
}  // namespace scan_codes

}  // namespace varnethil
