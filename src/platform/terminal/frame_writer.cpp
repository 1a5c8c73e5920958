#include "platform/terminal/frame_writer.h"

#include <map>

#include "platform/terminal/cp437_glyphs.h"
#include "platform/utf8.h"

namespace varnethil {

Pen FrameWriter::pen_for(const Cell& cell, std::string& glyph) const {
  const TerminalColours shown = map_colours(cell.foreground, cell.background, depth);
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
    if (!codes.last_cell_writable && run.row == kScreenRows && run.last_column == kScreenColumns) return false;
    move(cursor, {run.row - 1, run.first_column - 1}, out);
    for (int column = run.first_column; column <= run.last_column; ++column) {
      // Blanks too get their own foreground: a cursor over one may be drawn
      // in it, and the terminal keeps it for the cell.
      change_pen(pen, pen_for(next[(run.row - 1) * kScreenColumns + column - 1], glyph), out);
      out += glyph;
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
  for (const CellRun& run : changed_runs(&shown, next))
    if (run.row == row) runs.push_back(run);
  return runs;
}

}  // namespace

bool FrameWriter::write_row(Frame& shown, const Frame& next, int row, Pen& pen, std::optional<TerminalPlace>& cursor,
                            std::string& out) const {
  const int base = (row - 1) * kScreenColumns;
  const std::vector<CellRun> runs = runs_of_row(shown, next, row);
  if (runs.empty()) return true;
  Pen plain_pen = pen;
  std::optional<TerminalPlace> plain_cursor = cursor;
  std::string plain;
  const bool plain_ok = write(next, runs, plain_pen, plain_cursor, std::nullopt, plain);

  // The blank end of the row in one pen, from its first column.
  int tail = kScreenColumns + 1;
  while (tail > 1 && erasable(next[base + tail - 2]) && next[base + tail - 2] == next[base + kScreenColumns - 1])
    --tail;
  if (can_erase() && tail <= kScreenColumns && runs.back().last_column >= tail) {
    std::vector<CellRun> before_tail;
    int erase_from = tail;
    for (const CellRun& run : runs) {
      if (run.last_column < tail) {
        before_tail.push_back(run);
      } else {
        if (run.first_column < tail) before_tail.push_back({row, run.first_column, tail - 1});
        erase_from = std::max(tail, run.first_column);
        break;
      }
    }
    Pen erase_pen = pen;
    std::optional<TerminalPlace> erase_cursor = cursor;
    std::string erased;
    if (write(next, before_tail, erase_pen, erase_cursor, std::nullopt, erased)) {
      std::string glyph;
      move(erase_cursor, {row - 1, erase_from - 1}, erased);
      change_pen(erase_pen, pen_for(next[base + kScreenColumns - 1], glyph), erased);
      erased += codes.erase_line;
      if (!plain_ok || erased.size() < plain.size()) {
        out += erased;
        pen = erase_pen;
        cursor = erase_cursor;
        for (int column = 1; column <= kScreenColumns; ++column)
          if (column >= erase_from || shown[base + column - 1] != next[base + column - 1])
            shown[base + column - 1] = next[base + column - 1];
        return true;
      }
    }
  }
  if (!plain_ok) return false;
  out += plain;
  pen = plain_pen;
  cursor = plain_cursor;
  for (const CellRun& run : runs)
    for (int column = run.first_column; column <= run.last_column; ++column)
      shown[base + column - 1] = next[base + column - 1];
  return true;
}

bool FrameWriter::write_rows(Frame& shown, const Frame& next, int from_row, Pen& pen,
                             std::optional<TerminalPlace>& cursor, std::string& out) const {
  for (int row = from_row; row <= kScreenRows; ++row)
    if (!write_row(shown, next, row, pen, cursor, out)) return false;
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
  int first = 0;
  while (first < kScreenRows * kScreenColumns && shown[first] == next[first]) ++first;
  if (first == kScreenRows * kScreenColumns) {
    if (put_cursor) move(cursor, *put_cursor, out);
    return true;
  }
  if (can_erase() && !codes.erase_below.empty()) {
    std::map<int, std::pair<int, Cell>> blanks;  // by pen: count, cell
    for (int i = first; i < kScreenRows * kScreenColumns; ++i)
      if (erasable(next[i])) {
        auto& [count, cell] = blanks[next[i].foreground * 16 + next[i].background];
        ++count;
        cell = next[i];
      }
    const std::pair<int, Cell>* commonest = nullptr;
    for (const auto& [key, entry] : blanks)
      if (commonest == nullptr || entry.first > commonest->first) commonest = &entry;
    if (commonest != nullptr) {
      Frame erased_shown = shown;
      Pen erase_pen = pen;
      std::optional<TerminalPlace> erase_cursor = cursor;
      std::string erased;
      std::string glyph;
      move(erase_cursor, {first / kScreenColumns, first % kScreenColumns}, erased);
      change_pen(erase_pen, pen_for(commonest->second, glyph), erased);
      erased += codes.erase_below;
      for (int i = first; i < kScreenRows * kScreenColumns; ++i) erased_shown[i] = commonest->second;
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
