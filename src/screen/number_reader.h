#pragma once
// Reading typed numbers out of field texts.

#include <cstdint>

namespace varnethil {

// Values beyond this are reported as this (with their sign): outside every
// range the editors test, yet never an overflow.
constexpr std::int64_t kNumberSaturation = 1'000'000'000'000'000'000;  // 1e18

// A decimal number as the editors read it: leading blanks skipped; an
// optional sign, digits, an optional decimal point with digits, an optional
// exponent (E, e, D or d, optional sign, digits); reading stops at the first
// character that cannot continue the number; no number reads 0. The result
// is truncated toward zero and saturated at +-kNumberSaturation.
std::int64_t read_typed_number(const char* text);

// The player selection's whole number: blanks and tabs skipped, an optional
// sign, decimal digits; no digits reads 0. Saturated like read_typed_number.
std::int64_t read_whole_number(const char* text);

}  // namespace varnethil
