/*
 * Checks two readers that turn typed text into a signed 64-bit number, using tables of text and
 * expected value and one run of generated numbers. read_typed_number takes blanks, a sign, digits,
 * a fraction and an exponent, and cuts the value toward zero; read_whole_number stops at the first
 * character that is not a digit. Neither reports an error: text with no number gives 0, and values
 * too large give kNumberSaturation with the text's sign.
 */
#include "screen/number_reader.h"

#include <gtest/gtest.h>

namespace varnethil {
namespace {

// Reading stops where the text no longer fits, so "0x10" gives the 0 before the 'x' and "12G4"
// gives 12. 'd' and 'e' both start an exponent, and one without digits is ignored: "1e+" is 1. The
// fraction is cut only after the exponent is applied, so "0.000001e7" is 10 and "15e-1" is 1. A
// zero stays 0 under a huge exponent and does not saturate.
TEST(ReadTypedNumber, FollowsTheGrammar) {
  struct Case {
    const char* text;
    std::int64_t want;
  };
  const Case cases[] = {
      {"12", 12},
      {"7 ", 7},
      {"  42", 42},
      {"", 0},
      {"  ", 0},
      {"abc", 0},
      {"0x10", 0},
      {"inf", 0},
      {"nan", 0},
      {"1d2", 100},
      {"1D2", 100},
      {"1e2", 100},
      {"1E+2", 100},
      {"12.9", 12},
      {"-12.9", -12},
      {"-.5", 0},
      {".5", 0},
      {"1e", 1},
      {"1e+", 1},
      {"1e-1", 0},
      {"15e-1", 1},
      {"-5", -5},
      {"+5", 5},
      {"-", 0},
      {".", 0},
      {"1.", 1},
      {"1.e2", 100},
      {"4294967295", 4294967295},
      {"4294967296", 4294967296},
      {"9999999999", 9999999999},
      {"0.000001e7", 10},
      {"65541", 65541},
      {"12G4", 12},
      {"1 2", 1},
      {"00012", 12},
      {"1e999", kNumberSaturation},
      {"-1e999", -kNumberSaturation},
      {"1e99999999999999999999", kNumberSaturation},
      {"0e999999", 0},
      {"1e-99999999999999", 0},
      {"99999999999999999999999", kNumberSaturation},
      // Range edges as the editors test them (0-99, 0-127, 0-9999).
      {"99", 99},
      {"100", 100},
      {"99.999", 99},
      {"9.9e1", 99},
      {".99e2", 99},
      {"0.999e2", 99},
      {"-0", 0},
      {"-0.9", 0},
      {"-1", -1},
      {"127", 127},
      {"1.28E2", 128},
      {"9999", 9999},
      {"1d4", 10000},
      {"1D-0", 1},
      {"2.5e1", 25},
      {"-9.99e2", -999},
      {"123456789e-9", 0},
      {"1234567890", 1234567890},
      {"	 3", 3},
      // Where the saturation begins.
      {"999999999999999999", 999'999'999'999'999'999},
      {"9e17", 900'000'000'000'000'000},
      {"1e18", kNumberSaturation},
      {"9223372036854775807", kNumberSaturation},
      {"-18446744073709551616", -kNumberSaturation},
      {"0.00000000000000000000000000001e40", 100'000'000'000},
      {"1e+999", kNumberSaturation},
  };
  // The quotes in the message make leading and trailing blanks of a failing text visible.
  for (const Case& c : cases) EXPECT_EQ(read_typed_number(c.text), c.want) << '"' << c.text << '"';
}

// A point or an 'e' ends the number here, so "1e2" is 1 and not 100, and a blank after the sign
// leaves no digits: "- 3" is 0. Eighteen nines are still exact and the next value up saturates.
// "-18446744073709551617" would come out as -1 if the sum wrapped at 64 bits.
TEST(ReadWholeNumber, BlanksTabsSignDigits) {
  struct Case {
    const char* text;
    std::int64_t want;
  };
  const Case cases[] = {{"0", 0},
                        {"3", 3},
                        {" \t8", 8},
                        {"-1", -1},
                        {"+2", 2},
                        {"x", 0},
                        {"9", 9},
                        {"1.5", 1},
                        {"1e2", 1},
                        {"99999999999999999999999", kNumberSaturation},
                        {"4294967296", 4294967296},
                        {"999999999999999999", 999'999'999'999'999'999},
                        {"1000000000000000000", kNumberSaturation},
                        {"9223372036854775808", kNumberSaturation},
                        {"-18446744073709551617", -kNumberSaturation},
                        {"- 3", 0},
                        {"", 0},
                        {"\t", 0}};
  for (const Case& c : cases) EXPECT_EQ(read_whole_number(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace varnethil

namespace varnethil {
namespace {

TEST(ReadTypedNumber, WholeNumbersOfUpToTenDigitsAreExact) {
  // A spread of values of every length, with and without sign, leading zeros
  // and a fraction, read back exactly.
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps by definition, and the start value is fixed, so each run tests the
    // same numbers.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const int digits = 1 + static_cast<int>((state >> 33) % 10);
    std::uint64_t limit = 1;
    // For 3 digits the limit becomes 1000 and the value lies in 0 to 999, so it can also have
    // fewer digits than drawn.
    for (int d = 0; d < digits; ++d) limit *= 10;
    const std::int64_t value = static_cast<std::int64_t>((state >> 7) % limit);
    const std::string text = std::to_string(value);
    EXPECT_EQ(read_typed_number(text.c_str()), value) << text;
    // For 42 the text is "-42.75" and the answer -42: cutting toward zero, where rounding down or
    // to the nearest would give -43. A drawn 0 gives "-0.75", which is 0.
    EXPECT_EQ(read_typed_number(("-" + text + ".75").c_str()), -value) << text;
    EXPECT_EQ(read_typed_number(("  000" + text).c_str()), value) << text;
    EXPECT_EQ(read_whole_number(text.c_str()), value) << text;
  }
}

}  // namespace
}  // namespace varnethil
