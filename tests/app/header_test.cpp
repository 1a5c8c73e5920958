#include "app/header.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// The goldens pin every cell the header draws; here, what a screen drawn
// after it relies on: nothing an earlier screen left survives below the
// header, and the screen goes on in label colours.
TEST(DrawHeader, LeavesABlankLabelColouredScreenBelowRowFour) {
  TestApp t;
  t.screen.set_text_place(1, 1, 15, 4);
  for (int i = 0; i < 25; ++i) t.screen.screen_printf("%s", std::string(80, '#').c_str());
  draw_header(t.screen);

  for (int row = 5; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(t.cell(row, column), (Cell{' ', 14, 1})) << row << "," << column;
    }
  }
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(t.text(row, 1, 80).find('#'), std::string::npos) << row;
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
