#include "screen/number_reader.h"

#include <string>

namespace varnethil {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Exponents are counted only this far: any larger one already puts every
// non-zero number beyond the saturation or below 1.
constexpr long kExponentCap = 1'000'000;
constexpr int kSaturationDigits = 18;  // kNumberSaturation has 19

}  // namespace

std::int64_t read_typed_number(const char* text) {
  const char* p = text;
  while (is_blank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';

  // Significant digits of the mantissa without leading zeros, and the power
  // of ten that scales them.
  std::string digits;
  long scale = 0;
  bool any_digit = false;
  for (; is_digit(*p); ++p) {
    any_digit = true;
    if (!digits.empty() || *p != '0') digits.push_back(*p);
  }
  if (*p == '.') {
    const char* q = p + 1;
    for (; is_digit(*q); ++q) {
      any_digit = true;
      if (!digits.empty() || *q != '0') digits.push_back(*q);
      --scale;
    }
    p = q;
  }
  if (!any_digit) return 0;

  if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
    const char* q = p + 1;
    bool exponent_negative = false;
    if (*q == '+' || *q == '-') exponent_negative = *q++ == '-';
    if (is_digit(*q)) {
      long exponent = 0;
      for (; is_digit(*q); ++q)
        if (exponent < kExponentCap) exponent = exponent * 10 + (*q - '0');
      scale += exponent_negative ? -exponent : exponent;
    }
  }
  if (digits.empty()) return 0;

  // The whole part has digits.size() + scale digits.
  const long whole_digits = static_cast<long>(digits.size()) + scale;
  if (whole_digits <= 0) return 0;
  if (whole_digits > kSaturationDigits) return negative ? -kNumberSaturation : kNumberSaturation;
  std::int64_t value = 0;
  for (long i = 0; i < whole_digits; ++i)
    value = value * 10 + (i < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(i)] - '0' : 0);
  return negative ? -value : value;
}

std::int64_t read_whole_number(const char* text) {
  const char* p = text;
  while (is_blank(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int64_t value = 0;
  for (; is_digit(*p); ++p) {
    const int digit = *p - '0';
    // Saturate before the next digit could overflow.
    if (value > (kNumberSaturation - digit) / 10) {
      value = kNumberSaturation;
      while (is_digit(*p)) ++p;
      break;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace varnethil
