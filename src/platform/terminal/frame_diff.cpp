#include "platform/terminal/frame_diff.h"

namespace varnethil {

std::vector<CellRun> changed_runs(const Frame* previous, const Frame& next, int join_gap) {
  std::vector<CellRun> runs;
  for (int row = 1; row <= kScreenRows; ++row) {
    const int base = (row - 1) * kScreenColumns;
    if (previous == nullptr) {
      runs.push_back({row, 1, kScreenColumns});
      continue;
    }
    int column = 1;
    while (column <= kScreenColumns) {
      if ((*previous)[base + column - 1] == next[base + column - 1]) {
        ++column;
        continue;
      }
      CellRun run{row, column, column};
      int gap = 0;
      for (int c = column + 1; c <= kScreenColumns; ++c) {
        if ((*previous)[base + c - 1] == next[base + c - 1]) {
          if (++gap > join_gap) break;
        } else {
          run.last_column = c;
          gap = 0;
        }
      }
      runs.push_back(run);
      column = run.last_column + 1;
    }
  }
  return runs;
}

}  // namespace varnethil
