#pragma once
// Turns the screen model's frames into the bytes that bring the terminal from
// the frame it shows to the next one: the one place that chooses what is sent
// to draw. One cursor move per run of changed cells (none where the run goes
// on at the start of the next row), a pen change only where the pen must
// change (starting from the pen the terminal holds), the glyphs, and the
// terminal's erases where they are shorter. Nothing is reset at the end: the
// terminal keeps the pen of the last cell written.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/frame_diff.h"
#include "platform/terminal/terminal_codes.h"

namespace varnethil {

// The terminal's drawing state. -1 colours are the terminal's defaults.
struct Pen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
  bool alternate = false;  // line-drawing character set
  friend bool operator==(const Pen&, const Pen&) = default;
};

// A place on the terminal, from 0.
struct TerminalPlace {
  int row;
  int column;
  friend bool operator==(const TerminalPlace&, const TerminalPlace&) = default;
};

// Holds what the terminal holds, its pen and its cursor, across the frames
// it writes; each write starts from them and leaves them as the terminal has
// them afterwards.
class FrameWriter {
 public:
  // `rows` is the terminal's: the frame's first rows are shown, the rest not.
  // `columns` is the terminal's width, at least the frame's.
  FrameWriter(const TerminalCodes& codes, ColourDepth depth, AnsiPalette palette, bool unicode, int rows,
              int columns = kScreenColumns)
      : codes_(&codes), looks_(looks_of(codes, depth, palette, unicode)), rows_(rows), columns_(columns) {}
  // The writer keeps the codes it is given, so they must outlive it.
  FrameWriter(TerminalCodes&&, ColourDepth, AnsiPalette, bool, int, int = kScreenColumns) = delete;

  const Pen& pen() const { return pen_; }
  // Where the cursor is; nothing when not known.
  const std::optional<TerminalPlace>& cursor() const { return cursor_; }
  // The terminal is known to hold this pen and cursor.
  void assume(const Pen& pen, std::optional<TerminalPlace> cursor) {
    pen_ = pen;
    pen_known_ = true;
    cursor_ = cursor;
    wrapping_row_.reset();
  }
  // Neither pen nor cursor is known (the terminal was just taken, or came
  // back from the shell): the first pen change resets it.
  void forget() {
    assume(Pen{}, std::nullopt);
    pen_known_ = false;
  }
  void set_size(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
  }
  int rows() const { return rows_; }

  // Appends to `out` the bytes for `runs` of `next`. When `put_cursor` is
  // given the cursor ends there. Where writing the terminal's last cell
  // would scroll it, that cell is left as it is.
  void write(const Frame& next, const std::vector<CellRun>& runs, std::optional<TerminalPlace> put_cursor,
             std::string& out);

  // The same from the frame the terminal shows, by the shortest of: the
  // changed runs; a row's blank end erased (el); everything from the first
  // change erased (ed), then the rows so. Erases are used only where they
  // fill with the pen's background and the blanks' pen is plain (no bold,
  // reverse or line drawing), so an erased cell is the blank it stands for.
  void write_frame(const Frame& shown, const Frame& next, std::optional<TerminalPlace> put_cursor, std::string& out);

  // A frame on a screen of unknown content (the first, or after a resize or
  // a redraw): one clear in the commonest plain blank's pen where the
  // terminal clears in the pen's background, else one in its own colours,
  // then the rest as above. Without any clear, every cell is written.
  void write_first(const Frame& next, std::optional<TerminalPlace> put_cursor, std::string& out);

  // The screen cleared in the terminal's own colours, `text` at its top left
  // (where the terminal has no clear, only the rest of the text's row is).
  void write_notice(std::string_view text, std::string& out);

  // The pen and glyph a cell is drawn with.
  Pen pen_for(const Cell& cell, std::string_view& glyph) const;

 private:
  // Appends the bytes that change the pen to `to`.
  void change_pen(const Pen& to, std::string& out);
  void move(TerminalPlace to, std::string& out);
  // The shortest bytes that take the cursor from `from` (nothing: not
  // known) to `to`: a move along the row where the terminal has one.
  std::string cheapest_move(std::optional<TerminalPlace> from, TerminalPlace to) const;
  // False where a cell was left as it was (the last one, where writing it
  // would scroll).
  bool write_runs(const Frame& next, const std::vector<CellRun>& runs, std::string& out);
  // The screen cleared in `pen` by the terminal's clear, or its erase from
  // the top left; false where it has neither.
  bool clear_in(const Pen& pen, std::string& out);
  // The screen cleared in the default pen: what it then shows, as far as the
  // frames can say (every cell unlike any of theirs where the clear is not
  // known to show as one of their blanks).
  Frame clear_plainly(const Frame& next, std::string& out);
  bool can_erase() const { return codes_->erases_in_background && !codes_->erase_line.empty(); }
  bool erasable(const Cell& cell) const;
  // The commonest plain blank of the frame from cell index `from` on.
  std::optional<Cell> commonest_blank(const Frame& frame, int from) const;
  // Whether writing the unchanged cells between two runs of a row again is
  // shorter than moving over them, with no change of pen.
  bool bridges(const Frame& next, int row, int last_column, int next_column) const;
  // The changed runs of a row, with the gaps worth bridging bridged.
  std::vector<CellRun> row_runs(const Frame& shown, const Frame& next, int row) const;
  // One row from `shown` to `next`, the cheapest of its runs, its blank end
  // erased, and the row erased from its first change; `shown` is left as the
  // terminal then shows the row.
  // False as for write_runs.
  bool write_row(Frame& shown, const Frame& next, int row, std::string& out);
  bool write_rows(Frame& shown, const Frame& next, int from_row, std::string& out);

  // How each pair of colours and each code is drawn, worked out once: a
  // frame asks for them many times over. Shared by the copies the writer
  // tries its ways on.
  struct Looks {
    std::array<Pen, 256> pens;  // by foreground * 16 + background
    std::array<std::string, 256> glyphs;
    std::array<bool, 256> alternate{};  // the glyph is in the line-drawing set
  };
  static std::shared_ptr<const Looks> looks_of(const TerminalCodes& codes, ColourDepth depth, AnsiPalette palette,
                                               bool unicode);

  const TerminalCodes* codes_;
  std::shared_ptr<const Looks> looks_;
  int rows_;
  int columns_;
  Pen pen_;
  bool pen_known_ = true;
  std::optional<TerminalPlace> cursor_;
  // The row (from 0) whose last column was just written on a terminal as
  // wide as the frame, that wraps: the next glyph goes to the start of the
  // next row, with no move.
  std::optional<int> wrapping_row_;
};

}  // namespace varnethil
