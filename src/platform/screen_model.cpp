/*
 * Applies text to a flat, row-by-row array of cells. Characters go in at the current place in the
 * current colours, and new_line moves the place down or scrolls, so the place stays on the screen
 * after each write. set_colours leaves existing cells alone and affects only later writes, clears
 * and scrolled-in rows.
 */
#include "platform/screen_model.h"

#include <algorithm>

namespace varnethil {

ScreenModel::ScreenModel() { clear(); }

void ScreenModel::set_place(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void ScreenModel::set_colours(int foreground, int background) {
  foreground_ = foreground & 0x0F;
  background_ = background & 0x07;
}

void ScreenModel::scroll_up() {
  // The destination lies before the source, so this overlapping forward copy is well defined.
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  Cell blank{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
  std::fill(cells_.end() - kScreenColumns, cells_.end(), blank);
}

void ScreenModel::new_line() {
  if (row_ == kScreenRows)
    scroll_up();
  else
    ++row_;
  column_ = 1;
}

void ScreenModel::write_char(std::uint8_t code) {
  switch (code) {
    case '\n': new_line(); return;
    case '\r': column_ = 1; return;
    default:
      cells_[index(row_, column_)] =
          Cell{code, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
      // The wrap happens at once: a glyph at row 25, column 80 scrolls the screen and leaves the
      // place at (25, 1).
      if (column_ == kScreenColumns)
        new_line();
      else
        ++column_;
  }
}

void ScreenModel::write_text(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) write_char(static_cast<std::uint8_t>(*p));
}

void ScreenModel::clear() {
  Cell blank{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
  cells_.fill(blank);
  row_ = 1;
  column_ = 1;
}

std::array<char, kScreenColumns + 1> ScreenModel::row_text(int row) const {
  std::array<char, kScreenColumns + 1> text{};
  for (int c = 1; c <= kScreenColumns; ++c) text[c - 1] = static_cast<char>(cell(row, c).code);
  return text;
}

void ScreenModel::swap_colours() {
  for (Cell& cell : cells_) {
    const std::uint8_t foreground = cell.foreground;
    cell.foreground = cell.background;
    // The mask loses the bright bit: 14 on 1 becomes 1 on 6, and a second swap gives 6 on 1.
    cell.background = foreground & 7;
  }
}

}  // namespace varnethil
