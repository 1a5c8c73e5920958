#include "minimal_diff.h"

#include "platform/utf8.h"

namespace bench {

Diff minimal_diff(const Snapshot& before, const Snapshot& after, const std::string& history,
                  const EscapeStrings& strings) {
  Diff diff;
  Pen pen = before.pen;
  int row_at = before.cursor_row, column_at = before.cursor_column;
  for (int r = 0; r < after.rows; ++r) {
    int c = 0;
    while (c < after.columns) {
      if (looks_same(before.cell(r, c), after.cell(r, c))) {
        ++c;
        continue;
      }
      ++diff.runs;
      diff.bytes += strings.move(r, c);
      for (; c < after.columns && !looks_same(before.cell(r, c), after.cell(r, c)); ++c) {
        const Cell& cell = after.cell(r, c);
        Pen wanted = cell.pen;
        // A blank shows no foreground: keep whichever the pen has.
        if ((cell.glyph == U' ') && !(wanted.attributes & (kReverse | kUnderline))) wanted.foreground = pen.foreground;
        if (!(wanted == pen)) {
          diff.bytes += strings.pen_change(pen, wanted);
          pen = wanted;
          ++diff.pen_changes;
        }
        diff.bytes += varnethil::utf8_encode(cell.glyph);
        ++diff.changed_cells;
      }
      row_at = r, column_at = c;  // past the last column the next move puts it right
    }
  }
  if (after.cursor_visible != before.cursor_visible)
    diff.bytes += after.cursor_visible ? strings.cursor_show() : strings.cursor_hide();
  if (after.cursor_visible && (row_at != after.cursor_row || column_at != after.cursor_column))
    diff.bytes += strings.move(after.cursor_row, after.cursor_column);

  // The bytes must really turn the one screen into the other: a fresh
  // terminal fed the same history, then them, shows the second.
  diff.reproduces =
      TerminalScreen::replay(after.rows, after.columns, history, before.history, diff.bytes).looks_like(after);
  return diff;
}

}  // namespace bench
