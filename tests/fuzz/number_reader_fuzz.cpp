// Any bytes, read as a field text up to the first NUL: the readers never
// fail, stay within the saturation, read plain digit strings exactly, and
// agree with the C library wherever a double is exact enough to judge.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/number_reader.h"

using varnethil::kNumberSaturation;
using varnethil::read_typed_number;
using varnethil::read_whole_number;

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool within_saturation(std::int64_t value) { return value >= -kNumberSaturation && value <= kNumberSaturation; }

// Digits only, up to ten of them: the value is known exactly.
void check_plain_digits(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 10) return;
  std::int64_t expected = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return;
    expected = expected * 10 + (text[i] - '0');
  }
  check(read_typed_number(text) == expected);
  check(read_whole_number(text) == expected);
}

// Texts of blanks, signs, points, E and at most 15 digits in all: strtod's
// correctly rounded double truncates to the exact answer while it is below
// 2^53, and anything of 1e19 or more must saturate.
void check_against_strtod(const char* text) {
  int digits = 0;
  for (const char* p = text; *p; ++p) {
    if (*p >= '0' && *p <= '9')
      ++digits;
    else if (!std::strchr(" +-.eE", *p))
      return;
  }
  if (digits > 15) return;
  const double parsed = std::strtod(text, nullptr);
  const std::int64_t value = read_typed_number(text);
  if (std::fabs(parsed) < 9007199254740992.0)
    check(value == static_cast<std::int64_t>(std::trunc(parsed)));
  else if (std::fabs(parsed) >= 1e19)
    check(value == (parsed < 0 ? -kNumberSaturation : kNumberSaturation));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const char* text = bytes.c_str();
  check(within_saturation(read_typed_number(text)));
  check(within_saturation(read_whole_number(text)));
  check_plain_digits(text);
  check_against_strtod(text);
  return 0;
}
