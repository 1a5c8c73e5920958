#pragma once
// Which cells changed between the frame last sent to the terminal and the
// model now, as runs along rows, so only those cells are drawn again.

#include <array>
#include <vector>

#include "platform/screen_model.h"

namespace varnethil {

using Frame = std::array<Cell, kScreenRows * kScreenColumns>;

// A run of changed cells on one row, columns first..last (from 1).
struct CellRun {
  int row;
  int first_column;
  int last_column;
  friend bool operator==(const CellRun&, const CellRun&) = default;
};

// previous == nullptr means nothing is known to be on the terminal: every
// row is one run. Only the first `rows` rows are looked at: those shown.
std::vector<CellRun> changed_runs(const Frame* previous, const Frame& next, int rows = kScreenRows);

}  // namespace varnethil
