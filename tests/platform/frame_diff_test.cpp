/*
 * Checks that changed_runs reports exactly the cells that differ between two frames, as runs that
 * each lie within one row. Rows and columns count from 1 and a run includes its last column. The
 * tests draw on a ScreenModel, take frames before and after, and compare; a null earlier frame
 * makes every row count as changed.
 */
#include "platform/terminal/frame_diff.h"

#include <gtest/gtest.h>

namespace varnethil {
namespace {

// Returns a copy, so a frame taken earlier stays as it was while the model is drawn on.
Frame frame_of(const ScreenModel& model) { return model.cells(); }

TEST(FrameDiff, NothingSentYetMeansEveryRow) {
  const ScreenModel model;
  const auto runs = changed_runs(nullptr, frame_of(model));
  ASSERT_EQ(runs.size(), 25u);
  EXPECT_EQ(runs.front(), (CellRun{1, 1, 80}));
  EXPECT_EQ(runs.back(), (CellRun{25, 1, 80}));
}

TEST(FrameDiff, SameFrameSendsNothing) {
  ScreenModel model;
  model.write_text("Hello");
  const Frame frame = frame_of(model);
  EXPECT_TRUE(changed_runs(&frame, frame).empty());
}

TEST(FrameDiff, RunsCoverOnlyChangedCells) {
  ScreenModel model;
  const Frame before = frame_of(model);
  model.set_place(8, 35);
  model.set_colours(14, 6);
  model.write_text("Edit");  // text and colour change
  model.set_place(8, 41);
  model.write_text("x");
  model.set_place(25, 80);
  model.write_char('!');  // the last cell (the model scrolls after it)
  const Frame after = frame_of(model);
  const auto runs = changed_runs(&before, after);
  // Row 8 moved up a row by the scroll; compare what the diff reports with a
  // direct check of every cell instead.
  int covered = 0;
  for (const CellRun& run : runs)
    for (int column = run.first_column; column <= run.last_column; ++column) {
      // Frames are stored row by row from 0: row 25, column 80 is 24 x 80 + 79 = 1999.
      const int index = (run.row - 1) * 80 + column - 1;
      EXPECT_NE(before[index], after[index]);
      ++covered;
    }
  int changed = 0;
  for (int i = 0; i < 25 * 80; ++i) changed += before[i] != after[i];
  // Each covered cell was found to differ, so with no cell in two runs, equal counts mean that no
  // change was missed.
  EXPECT_EQ(covered, changed);
}

TEST(FrameDiff, ColourOnlyChangeIsAChange) {
  ScreenModel model;
  const Frame before = frame_of(model);
  model.set_place(7, 32);
  model.set_colours(14, 1);
  model.write_text(" ");  // same blank, other colours
  const Frame after = frame_of(model);
  EXPECT_EQ(changed_runs(&before, after), (std::vector<CellRun>{{7, 32, 32}}));
}

TEST(FrameDiff, UnchangedCellsBetweenChangesSplitTheRun) {
  ScreenModel model;
  const Frame before = frame_of(model);
  model.set_place(3, 10);
  model.write_text("a");
  model.set_place(3, 13);
  model.write_text("b");
  model.set_place(3, 20);
  model.write_text("c");
  const Frame after = frame_of(model);
  // Even the two unchanged cells at columns 11 and 12 are not bridged.
  EXPECT_EQ(changed_runs(&before, after), (std::vector<CellRun>{{3, 10, 10}, {3, 13, 13}, {3, 20, 20}}));
}

}  // namespace
}  // namespace varnethil
