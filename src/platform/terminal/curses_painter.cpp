#include "platform/terminal/curses_painter.h"

#include <curses.h>

#include <cstdio>

#include "platform/terminal/cp437_glyphs.h"

namespace varnethil {

void CursesPainter::start(bool unicode, ColourDepth depth) {
  unicode_ = unicode;
  depth_ = depth;
  pairs_.clear();
  next_pair_ = 1;
  cursor_shown_ = -1;
  sent_.reset();
}

short CursesPainter::pair_for(int foreground, int background) {
  if (depth_ == ColourDepth::kNone) return 0;
  const auto key = std::make_pair(foreground, background);
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  if (next_pair_ >= COLOR_PAIRS || next_pair_ > 255) return 0;
  const short pair = next_pair_++;
  init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  pairs_.emplace(key, pair);
  return pair;
}

void CursesPainter::put_cell(int row, int column, const Cell& cell) {
  const TerminalColours shown = map_colours(cell.foreground, cell.background, depth_);
  attr_t attributes = A_NORMAL;
  if (shown.bold) attributes |= A_BOLD;
  if (shown.reverse) attributes |= A_REVERSE;
  const short pair = pair_for(shown.foreground, shown.background);
  // The bottom-right cell reports ERR (the cursor cannot move past it) but
  // is drawn: not a failure.
  if (unicode_) {
    const wchar_t text[2] = {static_cast<wchar_t>(cp437_glyph(cell.code)), L'\0'};
    cchar_t character;
    setcchar(&character, text, attributes, pair, nullptr);
    (void)mvwadd_wch(stdscr, row - 1, column - 1, &character);
  } else {
    const AsciiStandIn stand_in = ascii_stand_in(cell.code);
    const chtype glyph = stand_in.line_drawing ? NCURSES_ACS(stand_in.character)
                                               : static_cast<chtype>(static_cast<unsigned char>(stand_in.character));
    (void)mvwaddch(stdscr, row - 1, column - 1, glyph | attributes | COLOR_PAIR(pair));
  }
}

void CursesPainter::show_cursor(bool visible) {
  if (cursor_shown_ != static_cast<int>(visible)) {
    curs_set(visible ? 1 : 0);
    cursor_shown_ = visible;
  }
  // A hidden cursor may stay wherever the last change left it: no moves
  // back to a place nobody sees.
  leaveok(stdscr, visible ? FALSE : TRUE);
}

void CursesPainter::paint(const ScreenModel& model) {
  const std::vector<CellRun> runs = changed_runs(sent_ ? &*sent_ : nullptr, model.cells());
  for (const CellRun& run : runs)
    for (int column = run.first_column; column <= run.last_column; ++column)
      put_cell(run.row, column, model.cell(run.row, column));
  show_cursor(model.cursor_visible());
  if (model.cursor_visible()) wmove(stdscr, model.row() - 1, model.column() - 1);
  wnoutrefresh(stdscr);
  doupdate();
  sent_ = model.cells();
}

void CursesPainter::show_size_notice(int rows, int columns) {
  sent_.reset();
  show_cursor(false);
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  char notice[96];
  std::snprintf(notice, sizeof notice, "Terminal too small: need %dx%d, have %dx%d", kScreenColumns, kScreenRows,
                columns, rows);
  mvwaddstr(stdscr, 0, 0, notice);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace varnethil
