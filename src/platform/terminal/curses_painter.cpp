#include "platform/terminal/curses_painter.h"

#include <curses.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/terminal/ascii_stand_in.h"
#include "platform/terminal/size_notice.h"
#include "platform/write_all.h"

namespace varnethil {

void CursesPainter::start(bool unicode, ColourDepth depth, AnsiPalette palette, int output_fd) {
  unicode_ = unicode;
  depth_ = depth;
  palette_ = palette;
  output_fd_ = output_fd;
  codes_ = terminal_codes_from_terminfo();
  pairs_.clear();
  next_pair_ = 1;
  cursor_shown_ = -1;
  sent_.reset();
  writer_ = FrameWriter{codes_, depth_, palette_, unicode_, writer_.rows()};
  library_cursor_.reset();
  library_fresh_ = true;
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

void CursesPainter::put_cell(WINDOW* window, int row, int column, const Cell& cell) {
  const TerminalColours shown = map_colours(cell.foreground, cell.background, depth_, palette_);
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
    (void)mvwadd_wch(window, row - 1, column - 1, &character);
  } else {
    const AsciiStandIn stand_in = ascii_stand_in(cell.code);
    const chtype glyph = stand_in.line_drawing ? NCURSES_ACS(stand_in.character)
                                               : static_cast<chtype>(static_cast<unsigned char>(stand_in.character));
    (void)mvwaddch(window, row - 1, column - 1, glyph | attributes | COLOR_PAIR(pair));
  }
}

void CursesPainter::show_cursor(bool visible) {
  // curs_set writes at once, so it stays in order with direct writes.
  if (cursor_shown_ != static_cast<int>(visible)) {
    curs_set(visible ? 1 : 0);
    cursor_shown_ = visible;
  }
}

void CursesPainter::paint(const ScreenModel& model) {
  const bool visible = model.cursor_visible();
  // A place on a row not shown (no screen leaves one there while it waits)
  // stays on the terminal.
  const TerminalPlace place{std::min(model.row(), writer_.rows()) - 1, model.column() - 1};
  const std::vector<CellRun> runs = changed_runs(sent_ ? &*sent_ : nullptr, model.cells(), writer_.rows());
  if (sent_ || library_fresh_) {
    std::string bytes;
    const std::optional<TerminalPlace> put = visible ? std::optional(place) : std::nullopt;
    if (sent_ ? writer_.write_frame(*sent_, model.cells(), put, bytes)
              : writer_.write_first(model.cells(), put, bytes)) {
      // Hidden before drawing, shown after: no cursor flickers across.
      if (!visible) show_cursor(false);
      write_all(output_fd_, bytes);
      if (visible) show_cursor(true);
      // ncurses keeps its pictures true: what the window holds, and what it
      // believes the terminal shows (so its own next update diffs right).
      int curscr_row = 0, curscr_column = 0;
      getyx(curscr, curscr_row, curscr_column);
      for (const CellRun& run : runs)
        for (int column = run.first_column; column <= run.last_column; ++column) {
          put_cell(stdscr, run.row, column, model.cell(run.row, column));
          put_cell(curscr, run.row, column, model.cell(run.row, column));
        }
      wmove(curscr, curscr_row, curscr_column);
      sent_ = model.cells();
      return;
    }
  }
  // ncurses draws the first frame and redraws.
  hand_back();
  for (const CellRun& run : runs)
    for (int column = run.first_column; column <= run.last_column; ++column)
      put_cell(stdscr, run.row, column, model.cell(run.row, column));
  show_cursor(visible);
  // The cursor goes to the model's place even when hidden, so where ncurses
  // leaves it is known.
  wmove(stdscr, place.row, place.column);
  wnoutrefresh(stdscr);
  doupdate();
  // ncurses ends an update with its normal pen.
  library_cursor_ = place;
  writer_.assume(Pen{}, place);
  sent_ = model.cells();
}

void CursesPainter::hand_back() {
  library_fresh_ = false;
  std::string bytes;
  if (!(writer_.pen() == Pen{})) {
    if (writer_.pen().alternate) bytes += codes_.alternate_off;
    bytes += codes_.default_colours;
    bytes += codes_.reset;
  }
  std::optional<TerminalPlace> cursor = writer_.cursor();
  if (library_cursor_ && cursor != library_cursor_) {
    bytes += codes_.move(library_cursor_->row, library_cursor_->column);
    cursor = library_cursor_;
  }
  writer_.assume(Pen{}, cursor);
  write_all(output_fd_, bytes);
}

void CursesPainter::show_size_notice(int rows, int columns) {
  hand_back();
  sent_.reset();
  show_cursor(false);
  wattrset(stdscr, A_NORMAL);
  werase(stdscr);
  const std::string notice = size_notice_text(rows, columns);
  if (!notice.empty()) mvwaddstr(stdscr, 0, 0, notice.c_str());
  wmove(stdscr, 0, 0);
  wnoutrefresh(stdscr);
  doupdate();
  library_cursor_ = TerminalPlace{0, 0};
  writer_.assume(Pen{}, library_cursor_);
}

}  // namespace varnethil
