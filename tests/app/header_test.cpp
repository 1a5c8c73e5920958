/*
 * Checks the header cell by cell on a test app with a chosen date: the expected spans are compared
 * as text and colours, and the cells outside them must be blue blanks. A second test covers how
 * the date is written for several years. Each case there builds its own TestApp, so nothing drawn
 * for one date can pass for another.
 */
#include "app/header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// One run of cells the header draws: text and colours as shown.
struct Span {
  int row, column;
  std::string text;
  int foreground, background;
};

TEST(DrawHeader, EveryCellOfTheTopRowsAndABlueScreenBelow) {
  TestApp t;
  t.backend.set_date({2005, 1, 9});
  // Whatever an earlier screen left must go.
  t.screen.set_text_place(1, 1, 15, 4);
  // Fills 25 rows of 80 columns, 2000 cells, with one row per call because a single call writes at
  // most 127 characters.
  for (int i = 0; i < 25; ++i) t.screen.screen_printf("%s", std::string(80, '#').c_str());
  draw_header(t.screen);

  const std::string upper_half(1, static_cast<char>(223));
  const std::string lower_halves(21, static_cast<char>(220));
  // The title box takes columns 29 to 49, 21 cells. Its shadow lies one column to the right and
  // one row down: column 50, and row 4 from column 30 to 50.
  const std::vector<Span> drawn = {
      {1, 1, "Current Date:", 14, 1},
      {1, 15, "01/09/05", 14, 1},
      {1, 29, ":" + std::string(19, ' ') + ":", 14, 6},
      {1, 50, upper_half, 1, 0},
      {1, 55, "By Quendarvoliss", 14, 1},
      {2, 29, "  Varnethil Editor!  ", 14, 6},
      {2, 50, " ", 0, 0},
      {3, 29, ":" + std::string(19, ' ') + ":", 14, 6},
      {3, 50, " ", 0, 0},
      {4, 30, lower_halves, 1, 0},
  };
  // Rows and columns count from 1, so the array has one more of each and index 0 stays unused.
  bool covered[26][81] = {};
  for (const Span& s : drawn) {
    SCOPED_TRACE(s.text);
    EXPECT_EQ(t.text(s.row, s.column, static_cast<int>(s.text.size())), s.text);
    EXPECT_TRUE(t.colours(s.row, s.column, static_cast<int>(s.text.size()), s.foreground, s.background));
    for (std::size_t i = 0; i < s.text.size(); ++i) covered[s.row][s.column + static_cast<int>(i)] = true;
  }
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (covered[row][column]) continue;
      EXPECT_EQ(t.cell(row, column), (Cell{' ', 14, 1})) << row << "," << column;
    }
  }

  // Callers go on in label colours.
  EXPECT_EQ(t.screen.model().foreground(), 14);
  EXPECT_EQ(t.screen.model().background(), 1);
}

TEST(DrawHeader, DateIsMonthDayAndYearOfTheCentury) {
  struct Case {
    CalendarDate date;
    const char* shown;
  };
  for (const Case& c : {Case{{2005, 1, 9}, "01/09/05"}, Case{{2000, 1, 1}, "01/01/00"}, Case{{2001, 3, 5}, "03/05/01"},
                        Case{{1999, 12, 31}, "12/31/99"}}) {
    TestApp t;
    t.backend.set_date(c.date);
    draw_header(t.screen);
    EXPECT_EQ(t.text(1, 15, 8), c.shown);
    EXPECT_EQ(t.screen.current_date_text(), c.shown);
  }
}

}  // namespace
}  // namespace varnethil
