#include "screen/number_reader.h"

#include <gtest/gtest.h>

namespace varnethil {
namespace {

TEST(ReadTypedNumber, FollowsTheGrammar) {
  struct Case { const char* text; std::int64_t want; };
  const Case cases[] = {
      {"12", 12},          {"7 ", 7},         {"  42", 42},       {"", 0},
      {"  ", 0},           {"abc", 0},        {"0x10", 0},        {"inf", 0},
      {"nan", 0},          {"1d2", 100},      {"1D2", 100},       {"1e2", 100},
      {"1E+2", 100},       {"12.9", 12},      {"-12.9", -12},     {"-.5", 0},
      {".5", 0},           {"1e", 1},         {"1e+", 1},         {"1e-1", 0},
      {"15e-1", 1},        {"-5", -5},        {"+5", 5},          {"-", 0},
      {".", 0},            {"1.", 1},         {"1.e2", 100},      {"4294967295", 4294967295},
      {"4294967296", 4294967296}, {"9999999999", 9999999999}, {"0.000001e7", 10},
      {"65541", 65541},    {"12G4", 12},      {"1 2", 1},         {"00012", 12},
      {"1e999", kNumberSaturation}, {"-1e999", -kNumberSaturation},
      {"1e99999999999999999999", kNumberSaturation}, {"0e999999", 0},
      {"1e-99999999999999", 0}, {"99999999999999999999999", kNumberSaturation},
  };
  for (const Case& c : cases) EXPECT_EQ(read_typed_number(c.text), c.want) << '"' << c.text << '"';
}

TEST(ReadWholeNumber, BlanksTabsSignDigits) {
  struct Case { const char* text; std::int64_t want; };
  const Case cases[] = {{"0", 0}, {"3", 3}, {" \t8", 8}, {"-1", -1}, {"+2", 2}, {"x", 0},
                        {"9", 9}, {"1.5", 1}, {"1e2", 1}, {"99999999999999999999999", kNumberSaturation}};
  for (const Case& c : cases) EXPECT_EQ(read_whole_number(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace varnethil
