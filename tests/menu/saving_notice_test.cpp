// "Saving..." once a save has gone on for half a second, on the headless
// clock: not a moment sooner, drawn once in the caller's place over blanked
// rows, and shown at once, with no key read to show it.
#include "menu/saving_notice.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

TEST(SavingNotice, DrawnOnceHalfASecondHasPassed) {
  TestApp t;
  for (int row = 1; row <= kScreenRows; ++row) t.screen.print_at(row, 1, kValueColours, "%s", "question text");
  SavingNotice notice(t.screen, {.first_blanked_row = 15, .last_blanked_row = 17, .row = 16});
  t.backend.advance_clock(499);
  notice.saving(1, 10);
  EXPECT_EQ(t.text(16, 1, 13), "question text") << "drawn too soon";
  EXPECT_FALSE(t.backend.last_frame().has_value());

  t.backend.advance_clock(1);
  notice.saving(2, 10);
  ASSERT_TRUE(t.backend.last_frame().has_value()) << "not shown";
  const ScreenModel& shown = *t.backend.last_frame();
  EXPECT_EQ(std::string(shown.row_text(16).data()), "Saving..." + std::string(kScreenColumns - 9, ' '));
  for (const int row : {15, 17}) EXPECT_EQ(std::string(shown.row_text(row).data()), std::string(kScreenColumns, ' '));
  for (const int row : {14, 18}) EXPECT_EQ(t.text(row, 1, 13), "question text") << "row " << row << " blanked";
  for (const int row : {15, 16, 17}) EXPECT_TRUE(t.colours(row, 1, kScreenColumns, 14, 1)) << "row " << row;

  // Drawn once: what comes over it later stays.
  t.screen.print_at(16, 1, kValueColours, "%s", "later");
  t.backend.advance_clock(1000);
  notice.saving(3, 10);
  EXPECT_EQ(t.text(16, 1, 5), "later");
}

}  // namespace
}  // namespace varnethil
