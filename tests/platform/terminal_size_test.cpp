// The too-small notice: the longest form that fits in one row, so that no
// number is ever cut at the terminal's edge or wrapped.
#include "platform/terminal/terminal_size.h"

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
      {24, 79, "Terminal too small: need 80x24, have 79x24. Ctrl-C quits."},
      {23, 80, "Terminal too small: need 80x24, have 80x23. Ctrl-C quits."},
      {23, 57, "Terminal too small: need 80x24, have 57x23. Ctrl-C quits."},  // exactly fits
      {23, 56, "Terminal too small: need 80x24, have 56x23"},
      {24, 42, "Terminal too small: need 80x24, have 42x24"},  // exactly fits
      {24, 41, "need 80x24, have 41x24"},
      {100, 41, "need 80x24, have 41x100"},
      {24, 22, "need 80x24, have 22x24"},
      {100, 22, "80x24 needed"},  // the longer sizes no longer fit
      {24, 21, "80x24 needed"},
      {1, 12, "80x24 needed"},
      {1, 11, "80x24"},
      {1, 5, "80x24"},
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
