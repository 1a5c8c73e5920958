/*
 * Reads spans of one row from the screen model, with columns counted from 1.
 */
#include "support/test_app.h"

namespace varnethil::testing {

std::string TestApp::text(int row, int column, int length) const {
  std::string out;
  // A span past the right edge is cut there, so the text can be shorter than length.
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

}  // namespace varnethil::testing
