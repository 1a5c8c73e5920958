/*
 * Exercises the 80 by 25 text grid through its public calls alone: a test sets a place and colours
 * on a fresh model, writes, then reads back cells and the place. Rows and columns count from 1. A
 * write uses the place and colours in force at that moment, so the order of the setters and the
 * writes matters.
 */
#include "platform/screen_model.h"

#include <gtest/gtest.h>

namespace varnethil {
namespace {

TEST(ScreenModel, PlaceIsClampedAndBackgroundReduced) {
  ScreenModel m;
  struct Case {
    int row, column, want_row, want_column;
  };
  for (Case c : {Case{5, 0, 5, 1}, Case{0, 10, 1, 10}, Case{26, 81, 25, 80}, Case{-3, -3, 1, 1}}) {
    m.set_place(c.row, c.column);
    EXPECT_EQ(m.row(), c.want_row);
    EXPECT_EQ(m.column(), c.want_column);
  }
  // A background keeps its low three bits: 14 shows as 14 & 7 = 6, 15 as 7 and 9 as 1.
  for (auto [passed, shown] : {std::pair{14, 6}, {15, 7}, {9, 1}, {7, 7}, {0, 0}}) {
    m.set_colours(14, passed);
    EXPECT_EQ(m.background(), shown) << passed;
  }
}

TEST(ScreenModel, SwappedColoursTradeForegroundAndBackground) {
  ScreenModel model;
  model.set_place(3, 4);
  model.set_colours(15, 14);  // white on brown
  model.write_text("A");
  model.swap_colours();
  EXPECT_EQ(model.cell(3, 4), (Cell{'A', 6, 7}));  // brown on light grey: the low bits of 15
  EXPECT_EQ(model.cell(1, 1), (Cell{' ', 0, 7}));  // grey on black becomes black on grey
  EXPECT_EQ(model.row(), 3);
  EXPECT_EQ(model.column(), 5);
}

TEST(ScreenModel, WritingColumn80WrapsAndTheLastCellScrolls) {
  ScreenModel m;
  m.set_place(10, 80);
  m.write_text("x");
  EXPECT_EQ(m.row(), 11);
  EXPECT_EQ(m.column(), 1);

  m.set_colours(14, 1);
  m.set_place(1, 1);
  m.write_text("top");
  m.set_place(2, 1);
  m.write_text("second");
  m.set_colours(15, 4);
  m.set_place(25, 80);
  // Filling the last cell scrolls at once: z ends up in row 24, and the new row 25 is blank in 15
  // on 4, the colours of this write.
  m.write_text("z");
  EXPECT_EQ(m.cell(1, 1).code, 's');  // row 2 moved up
  EXPECT_EQ(m.cell(24, 80).code, 'z');
  EXPECT_EQ(m.cell(25, 1), (Cell{' ', 15, 4}));
  EXPECT_EQ(m.row(), 25);
  EXPECT_EQ(m.column(), 1);
}

TEST(ScreenModel, LineFeedAndCarriageReturnMoveThePlace) {
  ScreenModel m;
  m.set_place(15, 1);
  m.write_text("Prompt\n>");
  EXPECT_EQ(m.cell(16, 1).code, '>');
  EXPECT_EQ(m.row(), 16);
  EXPECT_EQ(m.column(), 2);
  // The place is column 2 here, so a and b go to columns 2 and 3, then c replaces the > in column
  // 1.
  m.write_text("ab\rc");
  EXPECT_EQ(m.cell(16, 1).code, 'c');
  EXPECT_EQ(m.cell(16, 2).code, 'a');
}

TEST(ScreenModel, ControlCodesAreGlyphsAndColoursAreFixedWhenWritten) {
  ScreenModel m;
  m.set_colours(14, 1);
  m.set_place(3, 3);
  m.write_text("\x0b\x01\x1b");
  m.set_colours(1, 0);
  EXPECT_EQ(m.cell(3, 3), (Cell{0x0b, 14, 1}));
  EXPECT_EQ(m.cell(3, 4), (Cell{0x01, 14, 1}));
  EXPECT_EQ(m.cell(3, 5), (Cell{0x1b, 14, 1}));
}

TEST(ScreenModel, ClearFillsWithCurrentColoursAndHomesThePlace) {
  ScreenModel m;
  m.set_place(1, 1);
  m.set_colours(14, 1);
  m.set_place(7, 7);
  m.clear();
  for (const Cell& c : m.cells()) ASSERT_EQ(c, (Cell{' ', 14, 1}));
  EXPECT_EQ(m.row(), 1);
  EXPECT_EQ(m.column(), 1);
}

}  // namespace
}  // namespace varnethil
