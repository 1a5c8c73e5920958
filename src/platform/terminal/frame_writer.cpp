#include "platform/terminal/frame_writer.h"

#include <array>
#include <memory>

#include "platform/cp437_unicode.h"
#include "platform/terminal/ascii_stand_in.h"

namespace varnethil {

std::shared_ptr<const FrameWriter::Looks> FrameWriter::looks_of(const TerminalCodes& codes, ColourDepth depth,
                                                                AnsiPalette palette, bool unicode) {
  auto looks = std::make_shared<Looks>();
  for (int colours = 0; colours < 256; ++colours) {
    const TerminalColours shown = map_colours(colours / 16, colours % 16, depth, palette);
    looks->pens[colours] = Pen{shown.foreground, shown.background, shown.bold, shown.reverse, false};
  }
  for (int code = 0; code < 256; ++code) {
    std::string& glyph = looks->glyphs[code];
    if (unicode) {
      glyph = utf8_encode(cp437_glyph(static_cast<std::uint8_t>(code)));
      continue;
    }
    const AsciiStandIn stand_in = ascii_stand_in(static_cast<std::uint8_t>(code));
    if (stand_in.line_drawing) {
      const LineDrawingGlyph& drawn = codes.line_drawing[static_cast<unsigned char>(stand_in.character) & 127];
      glyph = drawn.character;
      looks->alternate[code] = drawn.alternate;
    } else {
      glyph = stand_in.character;
    }
  }
  return looks;
}

Pen FrameWriter::pen_for(const Cell& cell, std::string_view& glyph) const {
  Pen pen = looks_->pens[(cell.foreground & 15) * 16 + (cell.background & 15)];
  pen.alternate = looks_->alternate[cell.code];
  glyph = looks_->glyphs[cell.code];
  return pen;
}

void FrameWriter::change_pen(const Pen& to, std::string& out) {
  const TerminalCodes& codes = *codes_;
  if (!pen_known_) {
    out += codes.reset;
    pen_ = Pen{};
    pen_known_ = true;
  }
  if (pen_ == to) return;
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
  wrapping_row_.reset();
}

void FrameWriter::write(const Frame& next, const std::vector<CellRun>& runs, std::optional<TerminalPlace> put_cursor,
                        std::string& out) {
  write_runs(next, runs, out);
  if (put_cursor) move(*put_cursor, out);
}

bool FrameWriter::write_runs(const Frame& next, const std::vector<CellRun>& runs, std::string& out) {
  const TerminalCodes& codes = *codes_;
  std::string_view glyph;
  bool complete = true;
  for (CellRun run : runs) {
    if (!codes.last_cell_writable && columns_ == kScreenColumns && run.row == rows_ &&
        run.last_column == kScreenColumns) {
      // Writing the last cell would scroll the screen: it stays as it is.
      complete = false;
      if (--run.last_column < run.first_column) continue;
    }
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
    // Just after the last column of the row before, the first glyph of a run
    // at the start of this row lands there without a move.
    if (wrapping_row_ && *wrapping_row_ == run.row - 2 && run.first_column == 1 && last_written >= 1)
      cursor_ = TerminalPlace{run.row - 1, 0};
    move({run.row - 1, run.first_column - 1}, out);
    wrapping_row_.reset();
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
    // After the frame's last column: the next column of a wider terminal;
    // on one as wide, the margin, where the next glyph wraps (or, without
    // automatic margins, stays): not a place a move can start from.
    if (run.last_column < columns_) {
      cursor_ = TerminalPlace{run.row - 1, run.last_column};
    } else {
      cursor_.reset();
      if (codes.wraps) wrapping_row_ = run.row - 1;
    }
  }
  return complete;
}

bool FrameWriter::erasable(const Cell& cell) const {
  if (cell.code != ' ') return false;
  std::string_view glyph;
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
  // The shortest way that writes every cell, else the plain runs.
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
    std::string_view glyph;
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
  out += best.bytes;
  *this = best.writer;
  // Whichever way, the row now shows the next frame's.
  for (int column = 1; column <= kScreenColumns; ++column) shown[base + column - 1] = next[base + column - 1];
  return best.ok;
}

bool FrameWriter::bridges(const Frame& next, int row, int last_column, int next_column) const {
  const int base = (row - 1) * kScreenColumns - 1;
  std::string_view glyph;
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
  bool complete = true;
  for (int row = from_row; row <= rows_; ++row) complete = write_row(shown, next, row, out) && complete;
  return complete;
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

bool FrameWriter::clear_in(const Pen& pen, std::string& out) {
  const TerminalCodes& codes = *codes_;
  if (codes.clear_all.empty() && codes.erase_below.empty()) return false;
  change_pen(pen, out);
  if (!codes.clear_all.empty()) {
    out += codes.clear_all;
    cursor_ = TerminalPlace{0, 0};
    wrapping_row_.reset();
  } else {
    move({0, 0}, out);
    out += codes.erase_below;
  }
  return true;
}

Frame FrameWriter::clear_plainly(const Frame& next, std::string& out) {
  Frame shown;
  // Unlike any cell of a frame, whose colours are 0-15.
  shown.fill(Cell{' ', 0xFF, 0xFF});
  if (!clear_in(Pen{}, out)) {
    change_pen(Pen{}, out);
    return shown;
  }
  // Without colours, the commonest blank may be drawn in the default pen:
  // then a cleared cell is one.
  std::array<int, 256> counts{};
  for (int i = 0; i < rows_ * kScreenColumns; ++i)
    if (next[i].code == ' ') ++counts[(next[i].foreground & 15) * 16 + (next[i].background & 15)];
  int most = 0;
  std::string_view glyph;
  for (int colours = 0; colours < 256; ++colours) {
    const Cell blank{' ', static_cast<std::uint8_t>(colours / 16), static_cast<std::uint8_t>(colours % 16)};
    if (counts[colours] <= most || !(pen_for(blank, glyph) == Pen{}) || glyph != " ") continue;
    most = counts[colours];
    shown.fill(blank);
  }
  return shown;
}

void FrameWriter::write_first(const Frame& next, std::optional<TerminalPlace> put_cursor, std::string& out) {
  // The shorter of a clear in the frame's commonest plain blank and one in
  // the terminal's own colours.
  const std::optional<Cell> blank = can_erase() && !codes_->clear_all.empty() ? commonest_blank(next, 0) : std::nullopt;
  std::optional<FrameWriter> in_blank;
  std::string blank_bytes;
  if (blank) {
    in_blank = *this;
    std::string_view glyph;
    in_blank->clear_in(pen_for(*blank, glyph), blank_bytes);
    Frame shown;
    shown.fill(*blank);
    in_blank->write_frame(shown, next, put_cursor, blank_bytes);
    // Where no cell is drawn as a cleared one would show, the other clear
    // leaves every cell to write: more than the blank's pen and the cells
    // that differ from the blank, unless it is nearly alone.
    int blanks = 0, plain = 0;
    std::string_view cell_glyph;
    for (int i = 0; i < rows_ * kScreenColumns; ++i) {
      blanks += next[i] == *blank;
      plain += next[i].code == ' ' && pen_for(next[i], cell_glyph) == Pen{} && cell_glyph == " ";
    }
    if (plain == 0 && blanks > kScreenColumns) {
      *this = *in_blank;
      out += blank_bytes;
      return;
    }
  }
  FrameWriter plainly = *this;
  std::string plain_bytes;
  const Frame cleared = plainly.clear_plainly(next, plain_bytes);
  plainly.write_frame(cleared, next, put_cursor, plain_bytes);
  if (in_blank && blank_bytes.size() < plain_bytes.size()) {
    *this = *in_blank;
    out += blank_bytes;
    return;
  }
  *this = plainly;
  out += plain_bytes;
}

void FrameWriter::write_notice(std::string_view text, std::string& out) {
  const bool cleared = clear_in(Pen{}, out);
  if (!cleared) {
    change_pen(Pen{}, out);
    move({0, 0}, out);
  }
  out += text;
  // Without a clear, at least the rest of its row goes.
  if (!cleared) out += codes_->erase_line;
  cursor_.reset();
  wrapping_row_.reset();
  if (static_cast<int>(text.size()) < columns_) cursor_ = TerminalPlace{0, static_cast<int>(text.size())};
}

void FrameWriter::write_frame(const Frame& shown, const Frame& next, std::optional<TerminalPlace> put_cursor,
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
    return;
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
      std::string_view glyph;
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
  *this = by_rows;
  out += by_rows_bytes;
  if (put_cursor) move(*put_cursor, out);
}

}  // namespace varnethil
