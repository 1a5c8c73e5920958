/*
 * Scans each row from left to right, joining neighbouring changed cells into the longest possible
 * runs. Runs come out in row, then column order, and none crosses a row's end.
 */
#include "platform/terminal/frame_diff.h"

namespace varnethil {

std::vector<CellRun> changed_runs(const Frame* previous, const Frame& next, int rows) {
  std::vector<CellRun> runs;
  for (int row = 1; row <= rows; ++row) {
    const int base = (row - 1) * kScreenColumns;
    if (previous == nullptr) {
      runs.push_back({row, 1, kScreenColumns});
      continue;
    }
    auto changed = [&](int column) { return (*previous)[base + column - 1] != next[base + column - 1]; };
    int column = 1;
    while (column <= kScreenColumns) {
      if (!changed(column)) {
        ++column;
        continue;
      }
      CellRun run{row, column, column};
      while (run.last_column < kScreenColumns && changed(run.last_column + 1)) ++run.last_column;
      runs.push_back(run);
      // The cell here is unchanged or past the row's end, so runs never touch.
      column = run.last_column + 1;
    }
  }
  return runs;
}

}  // namespace varnethil
