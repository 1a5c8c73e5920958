#include "platform/terminal/frame_writer.h"

#include <array>

#include "platform/terminal/ascii_stand_in.h"
#include "platform/utf8.h"

namespace varnethil {

Pen FrameWriter::pen_for(const Cell& cell, std::string& glyph) const {
  const TerminalColours shown = map_colours(cell.foreground, cell.background, depth, palette);
  Pen pen{shown.foreground, shown.background, shown.bold, shown.reverse, false};
  glyph.clear();
  if (unicode) {
    glyph += utf8_encode(cp437_glyph(cell.code));
  } else {
    const AsciiStandIn stand_in = ascii_stand_in(cell.code);
    if (stand_in.line_drawing) {
      const LineDrawingGlyph& drawn = codes.line_drawing[static_cast<unsigned char>(stand_in.character) & 127];
      glyph += drawn.character;
      pen.alternate = drawn.alternate;
    } else {
      glyph += stand_in.character;
    }
  }
  return pen;
}

void FrameWriter::change_pen(Pen& from, const Pen& to, std::string& out) const {
  if (from == to) return;
  // Attributes, and colours back to the defaults, go only by resetting all.
  const bool reset = (from.bold && !to.bold) || (from.reverse && !to.reverse) ||
                     (to.foreground < 0 && from.foreground >= 0) || (to.background < 0 && from.background >= 0);
  if (reset) {
    if (from.alternate) out += codes.alternate_off;
    out += codes.reset;
    from = Pen{};
  }
  if (to.bold && !from.bold) out += codes.bold;
  if (to.reverse && !from.reverse) out += codes.reverse;
  if (to.foreground != from.foreground && to.foreground >= 0 && codes.foreground)
    out += codes.foreground(to.foreground);
  if (to.background != from.background && to.background >= 0 && codes.background)
    out += codes.background(to.background);
  if (to.alternate != from.alternate) out += to.alternate ? codes.alternate_on : codes.alternate_off;
  from = to;
}

void FrameWriter::move(std::optional<TerminalPlace>& cursor, TerminalPlace to, std::string& out) const {
  if (cursor == to) return;
  std::string step = codes.move(to.row, to.column);
  if (cursor && cursor->row == to.row && codes.move_in_row) {
    std::string in_row = codes.move_in_row(to.column);
    if (!in_row.empty() && in_row.size() < step.size()) step = std::move(in_row);
  }
  out += step;
  cursor = to;
}

bool FrameWriter::write(const Frame& next, const std::vector<CellRun>& runs, Pen& pen,
                        std::optional<TerminalPlace>& cursor, std::optional<TerminalPlace> put_cursor,
                        std::string& out) const {
  std::string glyph;
  for (const CellRun& run : runs) {
    if (!codes.last_cell_writable && run.row == rows && run.last_column == kScreenColumns) return false;
    move(cursor, {run.row - 1, run.first_column - 1}, out);
    // A run ending in plain blanks of one pen may end with one erase of
    // them (ech), which leaves the cursor at their start.
    const int base = (run.row - 1) * kScreenColumns - 1;
    int blanks_from = run.last_column + 1;
    if (codes.erases_in_background && codes.erase_characters && erasable(next[base + run.last_column]))
      while (blanks_from > run.first_column && next[base + blanks_from - 1] == next[base + run.last_column])
        --blanks_from;
    const int blanks = run.last_column + 1 - blanks_from;
    const std::string erase = blanks > 1 ? codes.erase_characters(blanks) : std::string();
    const int last_written =
        !erase.empty() && erase.size() < static_cast<std::size_t>(blanks) ? blanks_from - 1 : run.last_column;
    for (int column = run.first_column; column <= last_written; ++column) {
      // Blanks too get their own foreground: a cursor over one may be drawn
      // in it, and the terminal keeps it for the cell.
      change_pen(pen, pen_for(next[(run.row - 1) * kScreenColumns + column - 1], glyph), out);
      out += glyph;
    }
    if (last_written < run.last_column) {
      change_pen(pen, pen_for(next[base + run.last_column], glyph), out);
      out += erase;
      cursor = TerminalPlace{run.row - 1, last_written};
      continue;
    }
    // Past the screen's last column the terminal may hold the cursor at the
    // margin: not known then.
    if (run.last_column < kScreenColumns)
      cursor = TerminalPlace{run.row - 1, run.last_column};
    else
      cursor.reset();
  }
  if (put_cursor) move(cursor, *put_cursor, out);
  return true;
}

bool FrameWriter::erasable(const Cell& cell) const {
  if (cell.code != ' ') return false;
  std::string glyph;
  const Pen drawn = pen_for(cell, glyph);
  return !drawn.bold && !drawn.reverse && !drawn.alternate && glyph == " ";
}

namespace {

std::vector<CellRun> runs_of_row(const Frame& shown, const Frame& next, int row) {
  std::vector<CellRun> runs;
  const int base = (row - 1) * kScreenColumns - 1;
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (shown[base + column] == next[base + column]) continue;
    if (!runs.empty() && runs.back().last_column == column - 1)
      runs.back().last_column = column;
    else
      runs.push_back({row, column, column});
  }
  return runs;
}

}  // namespace

std::vector<CellRun> FrameWriter::row_runs(const Frame& shown, const Frame& next, int row) const {
  std::vector<CellRun> runs;
  // Unchanged cells between two runs are written again where they need no
  // change of pen and take fewer bytes than the move over them.
  for (const CellRun& run : runs_of_row(shown, next, row)) {
    if (!runs.empty() && bridges(next, row, runs.back().last_column, run.first_column))
      runs.back().last_column = run.last_column;
    else
      runs.push_back(run);
  }
  return runs;
}

bool FrameWriter::write_row(Frame& shown, const Frame& next, int row, Pen& pen, std::optional<TerminalPlace>& cursor,
                            std::string& out) const {
  const int base = (row - 1) * kScreenColumns;
  const std::vector<CellRun> runs = row_runs(shown, next, row);
  if (runs.empty()) return true;
  struct Attempt {
    bool ok = false;
    std::string bytes;
    Pen pen;
    std::optional<TerminalPlace> cursor;
  };
  Attempt best{false, {}, pen, cursor};
  best.ok = write(next, runs, best.pen, best.cursor, std::nullopt, best.bytes);
  const auto keep_shorter = [&best](Attempt&& attempt) {
    if (attempt.ok && (!best.ok || attempt.bytes.size() < best.bytes.size())) best = std::move(attempt);
  };

  const Cell& last = next[base + kScreenColumns - 1];
  if (can_erase() && erasable(last)) {
    std::string glyph;
    const Pen erase_pen = pen_for(last, glyph);
    // The blank end of the row in one pen, from its first column.
    int tail = kScreenColumns;
    while (tail > 1 && next[base + tail - 2] == last) --tail;
    // The runs up to the blank end, then the end erased.
    if (runs.back().last_column >= tail) {
      std::vector<CellRun> before_tail;
      int erase_from = tail;
      for (const CellRun& run : runs) {
        if (run.last_column < tail) {
          before_tail.push_back(run);
          continue;
        }
        if (run.first_column < tail) before_tail.push_back({row, run.first_column, tail - 1});
        erase_from = std::max(tail, run.first_column);
        break;
      }
      Attempt attempt{false, {}, pen, cursor};
      attempt.ok = write(next, before_tail, attempt.pen, attempt.cursor, std::nullopt, attempt.bytes);
      move(attempt.cursor, {row - 1, erase_from - 1}, attempt.bytes);
      change_pen(attempt.pen, erase_pen, attempt.bytes);
      attempt.bytes += codes.erase_line;
      keep_shorter(std::move(attempt));
    }
    // The row erased from its first change, then what differs from that.
    const int erase_from = runs.front().first_column;
    Frame erased = shown;
    for (int column = erase_from; column <= kScreenColumns; ++column) erased[base + column - 1] = last;
    Attempt attempt{true, {}, pen, cursor};
    move(attempt.cursor, {row - 1, erase_from - 1}, attempt.bytes);
    change_pen(attempt.pen, erase_pen, attempt.bytes);
    attempt.bytes += codes.erase_line;
    attempt.ok = write(next, row_runs(erased, next, row), attempt.pen, attempt.cursor, std::nullopt, attempt.bytes);
    keep_shorter(std::move(attempt));
  }
  if (!best.ok) return false;
  out += best.bytes;
  pen = best.pen;
  cursor = best.cursor;
  // Whichever way, the row now shows the next frame's.
  for (int column = 1; column <= kScreenColumns; ++column) shown[base + column - 1] = next[base + column - 1];
  return true;
}

bool FrameWriter::bridges(const Frame& next, int row, int last_column, int next_column) const {
  const int base = (row - 1) * kScreenColumns - 1;
  std::string glyph;
  const Pen pen = pen_for(next[base + last_column], glyph);
  std::size_t bytes = 0;
  for (int column = last_column + 1; column < next_column; ++column) {
    if (!(pen_for(next[base + column], glyph) == pen)) return false;
    bytes += glyph.size();
  }
  std::string step = codes.move(row - 1, next_column - 1);
  if (codes.move_in_row) {
    std::string in_row = codes.move_in_row(next_column - 1);
    if (!in_row.empty() && in_row.size() < step.size()) step = std::move(in_row);
  }
  return bytes < step.size();
}

bool FrameWriter::write_rows(Frame& shown, const Frame& next, int from_row, Pen& pen,
                             std::optional<TerminalPlace>& cursor, std::string& out) const {
  for (int row = from_row; row <= rows; ++row)
    if (!write_row(shown, next, row, pen, cursor, out)) return false;
  return true;
}

std::optional<Cell> FrameWriter::commonest_blank(const Frame& frame, int from) const {
  // Blanks counted by colours first; whether a blank is plain depends only
  // on its colours, so that is asked once for each.
  std::array<int, 256> counts{};
  for (int i = from; i < rows * kScreenColumns; ++i)
    if (frame[i].code == ' ') ++counts[(frame[i].foreground & 15) * 16 + (frame[i].background & 15)];
  std::optional<Cell> commonest;
  int most = 0;
  for (int colours = 0; colours < 256; ++colours) {
    if (counts[colours] <= most) continue;
    const Cell blank{' ', static_cast<std::uint8_t>(colours / 16), static_cast<std::uint8_t>(colours % 16)};
    if (!erasable(blank)) continue;
    most = counts[colours];
    commonest = blank;
  }
  return commonest;
}

bool FrameWriter::write_first(const Frame& next, Pen& pen, std::optional<TerminalPlace>& cursor,
                              std::optional<TerminalPlace> put_cursor, std::string& out) const {
  if (!can_erase() || codes.clear_all.empty()) return false;
  const std::optional<Cell> blank = commonest_blank(next, 0);
  if (!blank) return false;
  Pen cleared_pen = pen;
  std::string bytes;
  std::string glyph;
  change_pen(cleared_pen, pen_for(*blank, glyph), bytes);
  bytes += codes.clear_all;
  Frame cleared;
  cleared.fill(*blank);
  std::optional<TerminalPlace> home = TerminalPlace{0, 0};
  if (!write_frame(cleared, next, cleared_pen, home, put_cursor, bytes)) return false;
  out += bytes;
  pen = cleared_pen;
  cursor = home;
  return true;
}

bool FrameWriter::write_frame(const Frame& shown, const Frame& next, Pen& pen, std::optional<TerminalPlace>& cursor,
                              std::optional<TerminalPlace> put_cursor, std::string& out) const {
  Frame rows_shown = shown;
  Pen rows_pen = pen;
  std::optional<TerminalPlace> rows_cursor = cursor;
  std::string by_rows;
  bool rows_ok = write_rows(rows_shown, next, 1, rows_pen, rows_cursor, by_rows);

  // Everything from the first change erased in the commonest plain blank
  // there, then written row by row over that.
  const int cells = rows * kScreenColumns;
  int first = 0;
  while (first < cells && shown[first] == next[first]) ++first;
  if (first == cells) {
    if (put_cursor) move(cursor, *put_cursor, out);
    return true;
  }
  if (can_erase() && !codes.erase_below.empty()) {
    const std::optional<Cell> blank = commonest_blank(next, first);
    // Every cell from there on that is not that blank costs a byte at least
    // after the erase: where that is already as much, the erase cannot win.
    std::size_t least = 0;
    if (blank)
      for (int i = first; i < cells; ++i) least += next[i] == *blank ? 0 : 1;
    if (blank && (!rows_ok || least < by_rows.size())) {
      Frame erased_shown = shown;
      Pen erase_pen = pen;
      std::optional<TerminalPlace> erase_cursor = cursor;
      std::string erased;
      std::string glyph;
      move(erase_cursor, {first / kScreenColumns, first % kScreenColumns}, erased);
      change_pen(erase_pen, pen_for(*blank, glyph), erased);
      erased += codes.erase_below;
      for (int i = first; i < cells; ++i) erased_shown[i] = *blank;
      if (write_rows(erased_shown, next, first / kScreenColumns + 1, erase_pen, erase_cursor, erased) &&
          (!rows_ok || erased.size() < by_rows.size())) {
        by_rows = std::move(erased);
        rows_pen = erase_pen;
        rows_cursor = erase_cursor;
        rows_ok = true;
      }
    }
  }
  if (!rows_ok) return false;
  out += by_rows;
  pen = rows_pen;
  cursor = rows_cursor;
  if (put_cursor) move(cursor, *put_cursor, out);
  return true;
}

}  // namespace varnethil
