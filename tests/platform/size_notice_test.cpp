// The too-small notice: the longest form that fits in one row, so that no
// number is ever cut at the terminal's edge or wrapped.
#include "platform/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace varnethil {
namespace {

TEST(SizeNotice, TheLongestFormThatFitsTheWidth) {
  struct Case {
    int rows;
    int columns;
    const char* text;
  };
  const Case cases[] = {
      {24, 79, "Terminal too small: need 80x25, have 79x24"},
      {25, 42, "Terminal too small: need 80x25, have 42x25"},  // exactly fits
      {25, 41, "need 80x25, have 41x25"},
      {100, 41, "need 80x25, have 41x100"},
      {25, 22, "need 80x25, have 22x25"},
      {100, 22, "80x25 needed"},  // the longer sizes no longer fit
      {25, 21, "80x25 needed"},
      {1, 12, "80x25 needed"},
      {1, 11, "80x25"},
      {1, 5, "80x25"},
      {1, 4, ""},
      {1, 1, ""},
      {0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const std::string text = size_notice_text(c.rows, c.columns);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(static_cast<int>(text.size()), c.columns);
  }
}

}  // namespace
}  // namespace varnethil
