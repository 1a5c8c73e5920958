#include "minimal_diff.h"

#include <map>

#include "platform/cp437_unicode.h"

namespace bench {

namespace {

// A way of writing the diff under way: what the terminal shows so far, its
// pen and cursor, the bytes so far.
struct Plan {
  std::vector<Cell> cells;
  Pen pen;
  int row = 0, column = 0;  // column -1: not known (held at the right margin)
  Diff diff;
};

bool erasable(const Cell& cell) { return cell.glyph == U' ' && cell.pen.attributes == 0; }

class Planner {
 public:
  Planner(const Snapshot& after, const EscapeStrings& strings) : after_(after), strings_(strings) {}

  bool changed(const Plan& plan, int row, int column) const {
    const std::size_t i = static_cast<std::size_t>(row * after_.columns + column);
    return !looks_same(plan.cells[i], after_.cells[i]);
  }

  void move(Plan& plan, int row, int column) const {
    if (plan.row == row && plan.column == column) return;
    plan.diff.bytes += strings_.move(row, column);
    plan.row = row, plan.column = column;
  }

  void set_pen(Plan& plan, const Pen& wanted) const {
    if (wanted == plan.pen) return;
    plan.diff.bytes += strings_.pen_change(plan.pen, wanted);
    plan.pen = wanted;
    ++plan.diff.pen_changes;
  }

  // The pen an erase in `background` needs: no attributes, whichever
  // foreground costs nothing to keep.
  Pen erase_pen(const Plan& plan, int background) const {
    const bool resets = plan.pen.attributes != 0 || (background == -1 && plan.pen.background != -1);
    return Pen{resets ? -1 : plan.pen.foreground, background, 0};
  }

  // Blanks from (row, column): `count` cells, or to the end of the row
  // (count -1) or of the screen (count -2). The cursor stays.
  void erase(Plan& plan, int row, int column, int count, int background) const {
    move(plan, row, column);
    set_pen(plan, erase_pen(plan, background));
    int end = row * after_.columns + column + count;
    if (count == -1) {
      plan.diff.bytes += strings_.erase_line();
      end = (row + 1) * after_.columns;
    } else if (count == -2) {
      plan.diff.bytes += strings_.erase_display();
      end = after_.rows * after_.columns;
    } else {
      plan.diff.bytes += strings_.erase_characters(count);
    }
    for (int i = row * after_.columns + column; i < end; ++i)
      plan.cells[static_cast<std::size_t>(i)] = Cell{U' ', plan.pen};
  }

  // The changed cells of one row between two columns, each run from one
  // cursor move; a stretch of blanks in one background may go by `ech`.
  void write_cells(Plan& plan, int row, int from, int to) const {
    int c = from;
    while (c < to) {
      if (!changed(plan, row, c)) {
        // Unchanged cells between two runs are written again where that is
        // cheaper than moving over them.
        int next = c;
        while (next < to && !changed(plan, row, next)) ++next;
        if (next < to && plan.row == row && plan.column == c) {
          Pen pen = plan.pen;
          std::size_t bridge = 0;
          for (int g = c; g < next; ++g) bridge += plain_cell(pen, after_.cell(row, g)).size();
          if (bridge < strings_.move(row, next).size()) {
            for (; c < next; ++c) write_plain(plan, row, c);
            continue;
          }
        }
        c = next;
        continue;
      }
      int end = c;
      while (end < to && changed(plan, row, end)) ++end;
      ++plan.diff.runs;
      move(plan, row, c);
      while (c < end) {
        const Cell& cell = after_.cell(row, c);
        int blanks = 0;
        if (can_erase() && erasable(cell))
          while (c + blanks < end && erasable(after_.cell(row, c + blanks)) &&
                 after_.cell(row, c + blanks).pen.background == cell.pen.background)
            ++blanks;
        if (blanks > 0) {
          const std::size_t by_spaces = static_cast<std::size_t>(blanks);
          const std::size_t by_erase =
              strings_.erase_characters(blanks).size() + (c + blanks < end ? strings_.move(row, c + blanks).size() : 0);
          if (by_erase < by_spaces) {
            erase(plan, row, c, blanks, cell.pen.background);
            plan.diff.changed_cells += blanks;
            c += blanks;
            if (c < end) move(plan, row, c);
            continue;
          }
        }
        write_plain(plan, row, c);
        ++plan.diff.changed_cells;
        ++c;
      }
    }
  }

  // The bytes of one cell written with the glyph, from `pen`, which is left
  // as the terminal then holds it.
  std::string plain_cell(Pen& pen, const Cell& cell) const {
    Pen wanted = cell.pen;
    // A blank shows no foreground: keep whichever the pen has.
    if (cell.glyph == U' ' && !(wanted.attributes & (kReverse | kUnderline))) wanted.foreground = pen.foreground;
    std::string bytes = strings_.pen_change(pen, wanted);
    pen = wanted;
    return bytes + varnethil::utf8_encode(cell.glyph);
  }

  void write_plain(Plan& plan, int row, int column) const {
    const Cell& cell = after_.cell(row, column);
    const Pen was = plan.pen;
    plan.diff.bytes += plain_cell(plan.pen, cell);
    if (!(was == plan.pen)) ++plan.diff.pen_changes;
    plan.cells[static_cast<std::size_t>(row * after_.columns + column)] = cell;
    plan.row = row;
    plan.column = column + 1 < after_.columns ? column + 1 : -1;  // past the last column the next move puts it right
  }

  // The run starts of a row: where an erase to the end may begin.
  std::vector<int> run_starts(const Plan& plan, int row) const {
    std::vector<int> starts;
    for (int c = 0; c < after_.columns; ++c)
      if (changed(plan, row, c) && (c == 0 || !changed(plan, row, c - 1))) starts.push_back(c);
    return starts;
  }

  // The commonest background among the blanks from (row, column) to the end
  // of the row or of the screen.
  int commonest_blank_background(int row, int column, bool to_screen_end) const {
    std::map<int, int> counts;
    const int end = to_screen_end ? after_.rows * after_.columns : (row + 1) * after_.columns;
    for (int i = row * after_.columns + column; i < end; ++i)
      if (erasable(after_.cells[static_cast<std::size_t>(i)]))
        ++counts[after_.cells[static_cast<std::size_t>(i)].pen.background];
    int best = -1, most = 0;
    for (const auto& [background, count] : counts)
      if (count > most) best = background, most = count;
    return best;
  }

  // One row, the cheaper of plain runs and an erase to its end from one of
  // its run starts.
  void write_row(Plan& plan, int row) const {
    const std::vector<int> starts = can_erase() ? run_starts(plan, row) : std::vector<int>{};
    Plan best = plan;
    write_cells(best, row, 0, after_.columns);
    for (int start : starts) {
      Plan p = plan;
      write_cells(p, row, 0, start);
      erase(p, row, start, -1, commonest_blank_background(row, start, false));
      write_cells(p, row, start, after_.columns);
      if (p.diff.bytes.size() < best.diff.bytes.size()) best = std::move(p);
    }
    plan = std::move(best);
  }

  void write_rows(Plan& plan, int from) const {
    for (int r = from; r < after_.rows; ++r) write_row(plan, r);
  }

  // The whole screen, the cheapest of row by row and an erase to the end
  // of the screen from a run start.
  Plan write_screen(const Plan& start) const {
    Plan best = start;
    write_rows(best, 0);
    if (!can_erase()) return best;
    Plan head = start;  // the rows above the erase, row by row
    for (int r = 0; r < after_.rows; ++r) {
      for (int column : run_starts(head, r)) {
        Plan p = head;
        write_cells(p, r, 0, column);
        erase(p, r, column, -2, commonest_blank_background(r, column, true));
        write_cells(p, r, column, after_.columns);
        write_rows(p, r + 1);
        if (p.diff.bytes.size() < best.diff.bytes.size()) best = std::move(p);
      }
      write_row(head, r);
    }
    return best;
  }

  bool can_erase() const { return strings_.erases_in_background(); }

 private:
  const Snapshot& after_;
  const EscapeStrings& strings_;
};

}  // namespace

Diff minimal_diff(const Snapshot& before, const Snapshot& after, const std::string& history,
                  const EscapeStrings& strings) {
  const Planner planner(after, strings);
  Plan start;
  start.cells = before.cells;
  start.pen = before.pen;
  start.row = before.cursor_row, start.column = before.cursor_column;
  Plan plan = planner.write_screen(start);
  Diff diff = std::move(plan.diff);
  if (after.cursor_visible != before.cursor_visible)
    diff.bytes += after.cursor_visible ? strings.cursor_show() : strings.cursor_hide();
  if (after.cursor_visible && (plan.row != after.cursor_row || plan.column != after.cursor_column))
    diff.bytes += strings.move(after.cursor_row, after.cursor_column);

  // The bytes must really turn the one screen into the other: a fresh
  // terminal fed the same history, then them, shows the second.
  diff.reproduces =
      TerminalScreen::replay(after.rows, after.columns, history, before.history, diff.bytes).looks_like(after);
  return diff;
}

}  // namespace bench
