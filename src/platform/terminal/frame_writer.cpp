#include "platform/terminal/frame_writer.h"

#include <array>

#include "platform/terminal/ascii_stand_in.h"
#include "platform/utf8.h"

namespace varnethil {

Pen FrameWriter::pen_for(const Cell& cell, std::string& glyph) const {
  const TerminalColours shown = map_colours(cell.foreground, cell.background, depth_, palette_);
  Pen pen{shown.foreground, shown.background, shown.bold, shown.reverse, false};
  glyph.clear();
  if (unicode_) {
    glyph += utf8_encode(cp437_glyph(cell.code));
  } else {
    const AsciiStandIn stand_in = ascii_stand_in(cell.code);
    if (stand_in.line_drawing) {
      const LineDrawingGlyph& drawn = codes_->line_drawing[static_cast<unsigned char>(stand_in.character) & 127];
      glyph += drawn.character;
      pen.alternate = drawn.alternate;
    } else {
      glyph += stand_in.character;
    }
  }
  return pen;
}

void FrameWriter::change_pen(const Pen& to, std::string& out) {
  if (pen_ == to) return;
  const TerminalCodes& codes = *codes_;
  // Attributes, and colours back to the defaults, go only by resetting all.
  const bool reset = (pen_.bold && !to.bold) || (pen_.reverse && !to.reverse) ||
                     (to.foreground < 0 && pen_.foreground >= 0) || (to.background < 0 && pen_.background >= 0);
  if (reset) {
    if (pen_.alternate) out += codes.alternate_off;
    out += codes.reset;
    pen_ = Pen{};
  }
  if (to.bold && !pen_.bold) out += codes.bold;
  if (to.reverse && !pen_.reverse) out += codes.reverse;
  if (to.foreground != pen_.foreground && to.foreground >= 0 && codes.foreground)
    out += codes.foreground(to.foreground);
  if (to.background != pen_.background && to.background >= 0 && codes.background)
    out += codes.background(to.background);
  if (to.alternate != pen_.alternate) out += to.alternate ? codes.alternate_on : codes.alternate_off;
  pen_ = to;
}

std::string FrameWriter::cheapest_move(std::optional<TerminalPlace> from, TerminalPlace to) const {
  std::string step = codes_->move(to.row, to.column);
  if (from && from->row == to.row && codes_->move_in_row) {
    std::string in_row = codes_->move_in_row(to.column);
    if (!in_row.empty() && in_row.size() < step.size()) step = std::move(in_row);
  }
  return step;
}

void FrameWriter::move(TerminalPlace to, std::string& out) {
  if (cursor_ == to) return;
  out += cheapest_move(cursor_, to);
  cursor_ = to;
}

bool FrameWriter::write(const Frame& next, const std::vector<CellRun>& runs, std::optional<TerminalPlace> put_cursor,
                        std::string& out) {
  FrameWriter attempt = *this;
  std::string bytes;
  if (!attempt.write_runs(next, runs, bytes)) return false;
  if (put_cursor) attempt.move(*put_cursor, bytes);
  *this = attempt;
  out += bytes;
  return true;
}

bool FrameWriter::write_runs(const Frame& next, const std::vector<CellRun>& runs, std::string& out) {
  const TerminalCodes& codes = *codes_;
  std::string glyph;
  for (const CellRun& run : runs) {
    if (!codes.last_cell_writable && run.row == rows_ && run.last_column == kScreenColumns) return false;
    move({run.row - 1, run.first_column - 1}, out);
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
      change_pen(pen_for(next[(run.row - 1) * kScreenColumns + column - 1], glyph), out);
      out += glyph;
    }
    if (last_written < run.last_column) {
      change_pen(pen_for(next[base + run.last_column], glyph), out);
      out += erase;
      cursor_ = TerminalPlace{run.row - 1, last_written};
      continue;
    }
    // Past the screen's last column the terminal may hold the cursor at the
    // margin: not known then.
    if (run.last_column < kScreenColumns)
      cursor_ = TerminalPlace{run.row - 1, run.last_column};
    else
      cursor_.reset();
  }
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

bool FrameWriter::write_row(Frame& shown, const Frame& next, int row, std::string& out) {
  const int base = (row - 1) * kScreenColumns;
  const std::vector<CellRun> runs = row_runs(shown, next, row);
  if (runs.empty()) return true;
  // Each way is tried on a copy of the writer, which keeps its pen and cursor.
  struct Attempt {
    bool ok;
    FrameWriter writer;
    std::string bytes;
  };
  Attempt best{false, *this, {}};
  best.ok = best.writer.write_runs(next, runs, best.bytes);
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
      Attempt attempt{false, *this, {}};
      attempt.ok = attempt.writer.write_runs(next, before_tail, attempt.bytes);
      attempt.writer.move({row - 1, erase_from - 1}, attempt.bytes);
      attempt.writer.change_pen(erase_pen, attempt.bytes);
      attempt.bytes += codes_->erase_line;
      keep_shorter(std::move(attempt));
    }
    // The row erased from its first change, then what differs from that.
    const int erase_from = runs.front().first_column;
    Frame erased = shown;
    for (int column = erase_from; column <= kScreenColumns; ++column) erased[base + column - 1] = last;
    Attempt attempt{true, *this, {}};
    attempt.writer.move({row - 1, erase_from - 1}, attempt.bytes);
    attempt.writer.change_pen(erase_pen, attempt.bytes);
    attempt.bytes += codes_->erase_line;
    attempt.ok = attempt.writer.write_runs(next, row_runs(erased, next, row), attempt.bytes);
    keep_shorter(std::move(attempt));
  }
  if (!best.ok) return false;
  out += best.bytes;
  *this = best.writer;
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
  // The cursor stands just after the run before.
  return bytes < cheapest_move(TerminalPlace{row - 1, last_column}, {row - 1, next_column - 1}).size();
}

bool FrameWriter::write_rows(Frame& shown, const Frame& next, int from_row, std::string& out) {
  for (int row = from_row; row <= rows_; ++row)
    if (!write_row(shown, next, row, out)) return false;
  return true;
}

std::optional<Cell> FrameWriter::commonest_blank(const Frame& frame, int from) const {
  // Blanks counted by colours first; whether a blank is plain depends only
  // on its colours, so that is asked once for each.
  std::array<int, 256> counts{};
  for (int i = from; i < rows_ * kScreenColumns; ++i)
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

bool FrameWriter::write_first(const Frame& next, std::optional<TerminalPlace> put_cursor, std::string& out) {
  if (!can_erase() || codes_->clear_all.empty()) return false;
  const std::optional<Cell> blank = commonest_blank(next, 0);
  if (!blank) return false;
  FrameWriter cleared = *this;
  std::string bytes;
  std::string glyph;
  cleared.change_pen(pen_for(*blank, glyph), bytes);
  bytes += codes_->clear_all;
  cleared.cursor_ = TerminalPlace{0, 0};
  Frame shown;
  shown.fill(*blank);
  if (!cleared.write_frame(shown, next, put_cursor, bytes)) return false;
  *this = cleared;
  out += bytes;
  return true;
}

bool FrameWriter::write_frame(const Frame& shown, const Frame& next, std::optional<TerminalPlace> put_cursor,
                              std::string& out) {
  Frame rows_shown = shown;
  FrameWriter by_rows = *this;
  std::string by_rows_bytes;
  bool rows_ok = by_rows.write_rows(rows_shown, next, 1, by_rows_bytes);

  // Everything from the first change erased in the commonest plain blank
  // there, then written row by row over that.
  const int cells = rows_ * kScreenColumns;
  int first = 0;
  while (first < cells && shown[first] == next[first]) ++first;
  if (first == cells) {
    if (put_cursor) move(*put_cursor, out);
    return true;
  }
  if (can_erase() && !codes_->erase_below.empty()) {
    const std::optional<Cell> blank = commonest_blank(next, first);
    // Every cell from there on that is not that blank costs a byte at least
    // after the erase: where that is already as much, the erase cannot win.
    std::size_t least = 0;
    if (blank)
      for (int i = first; i < cells; ++i) least += next[i] == *blank ? 0 : 1;
    if (blank && (!rows_ok || least < by_rows_bytes.size())) {
      Frame erased_shown = shown;
      FrameWriter erasing = *this;
      std::string erased;
      std::string glyph;
      erasing.move({first / kScreenColumns, first % kScreenColumns}, erased);
      erasing.change_pen(pen_for(*blank, glyph), erased);
      erased += codes_->erase_below;
      for (int i = first; i < cells; ++i) erased_shown[i] = *blank;
      if (erasing.write_rows(erased_shown, next, first / kScreenColumns + 1, erased) &&
          (!rows_ok || erased.size() < by_rows_bytes.size())) {
        by_rows_bytes = std::move(erased);
        by_rows = erasing;
        rows_ok = true;
      }
    }
  }
  if (!rows_ok) return false;
  *this = by_rows;
  out += by_rows_bytes;
  if (put_cursor) move(*put_cursor, out);
  return true;
}

}  // namespace varnethil
