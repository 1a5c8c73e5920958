#pragma once
// The 80x25 text screen as a pure model: cells, the current place and
// colours, and the cursor. It knows nothing of any terminal; backends
// present it.

#include <array>
#include <cstdint>

namespace varnethil {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
// A terminal of one row fewer still shows every screen whole: only the
// quest screen draws below row 24, and it moves those lines up there.
constexpr int kFewestShownRows = kScreenRows - 1;

struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;  // 0-15
  std::uint8_t background = 0;  // 0-7
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenModel {
 public:
  ScreenModel();

  // Place is clamped to the screen; a background above 7 keeps its low bits.
  void set_place(int row, int column);
  void set_colours(int foreground, int background);

  // Writes a NUL-terminated text at the current place: LF and CR move the
  // place, every other code is stored as a glyph; wraps after column 80 and
  // scrolls at the bottom, also after the last cell is written.
  void write_text(const char* text);
  void write_char(std::uint8_t code);

  // Every cell a blank in the current colours; place (1, 1).
  void clear();
  // Every cell's foreground and background trade places (a background
  // keeps the low three bits of the foreground), as a visible bell shows it.
  void swap_colours();

  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
  bool cursor_visible() const { return cursor_visible_; }

  int row() const { return row_; }
  int column() const { return column_; }
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // Rows and columns count from 1.
  const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
  const std::array<Cell, kScreenRows * kScreenColumns>& cells() const { return cells_; }

  // The text of a row segment, codes as bytes (for tests and tools).
  std::array<char, kScreenColumns + 1> row_text(int row) const;

 private:
  static int index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
  void new_line();
  void scroll_up();

  std::array<Cell, kScreenRows * kScreenColumns> cells_{};
  int row_ = 1;
  int column_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool cursor_visible_ = true;
};

}  // namespace varnethil
