#include "platform/terminal/frame_writer.h"

#include "platform/terminal/ascii_stand_in.h"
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

}  // namespace varnethil
