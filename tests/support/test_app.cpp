/*
 * Reads the screen model back as text and colours, and builds on both to check a question asked
 * before the menu. Rows and columns count from 1.
 */
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace varnethil::testing {

// Stops at the last column, so a span past the edge gives a shorter string; colours below does not
// clip.
std::string TestApp::text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= kScreenColumns; ++c)
    out.push_back(static_cast<char>(cell(row, c).code));
  return out;
}

bool TestApp::colours(int row, int column, int length, int foreground, int background) const {
  for (int c = column; c < column + length; ++c) {
    const Cell& x = cell(row, c);
    if (x.foreground != foreground || x.background != background) return false;
  }
  return true;
}

void TestApp::expect_start_question(const std::string& first_line, const std::string& prompt) const {
  // The field follows the prompt directly: a 20-character prompt fills columns 1 to 20 and the
  // field is column 21, so the text check reads 22 cells, one blank included.
  const int field = static_cast<int>(prompt.size()) + 1;
  EXPECT_EQ(row(10), first_line + std::string(kScreenColumns - first_line.size(), ' '));
  EXPECT_TRUE(colours(10, 1, static_cast<int>(first_line.size()), 14, 1));
  EXPECT_EQ(text(11, 1, field + 1), prompt + "N ");
  EXPECT_TRUE(colours(11, 1, field - 1, 14, 1));
  EXPECT_TRUE(colours(11, field, 1, 14, 6));
  EXPECT_EQ(screen.model().row(), 11);
  EXPECT_EQ(screen.model().column(), field);
  EXPECT_TRUE(screen.model().cursor_visible());
  EXPECT_NE(text(2, 29, 21).find("Varnethil Editor!"), std::string::npos) << "header drawn";
  EXPECT_EQ(row(7), std::string(kScreenColumns, ' ')) << "no menu";
}

}  // namespace varnethil::testing
