#pragma once
// Draws the screen model on the terminal: the glyph of each code, its
// colours at the terminal's depth, the cursor. Only cells that changed since
// the last frame sent are drawn, and the terminal is updated once per frame.
// Used only while the terminal is held.
//
// Once a frame is on the terminal, every change (a highlight moving, a typed
// digit, a new screen) is written directly from the frame difference, with
// the terminal's erases where they are shorter, leaving the terminal's pen at
// the last cell's colours. So is the very first frame, by one clear in its
// commonest background, where the terminal erases in the pen's background;
// ncurses draws whole frames otherwise (after a resize or resume). ncurses' pictures of the window and the terminal are
// kept up to date with the direct writes, and before it writes again the pen
// and cursor are put back where it believes them.

#include <curses.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/screen_model.h"
#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/frame_diff.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_codes.h"

namespace varnethil {

class CursesPainter {
 public:
  CursesPainter() = default;
  // The writer points at this painter's codes.
  CursesPainter(const CursesPainter&) = delete;
  CursesPainter& operator=(const CursesPainter&) = delete;

  // After the screen library has started: sets up colours for the depth and
  // the terminal's codes for direct writes to `output_fd`.
  void start(bool unicode, ColourDepth depth, AnsiPalette palette, int output_fd);

  void paint(const ScreenModel& model);
  // Everything is drawn afresh on the next paint (after a resize or resume).
  void forget_frame() { sent_.reset(); }
  // The model's rows the terminal shows: all, or its first kFewestShownRows.
  void set_shown_rows(int rows) {
    writer_.set_rows(rows);
    sent_.reset();
  }
  int shown_rows() const { return writer_.rows(); }
  // The terminal is too small for the screen: a notice instead.
  void show_size_notice(int rows, int columns);
  // Before the library writes on its own (endwin, resize): the pen back to
  // the library's normal one, the cursor where the library left it.
  void hand_back();

 private:
  void put_cell(WINDOW* window, int row, int column, const Cell& cell);
  short pair_for(int foreground, int background);
  void show_cursor(bool visible);

  bool unicode_ = true;
  ColourDepth depth_ = ColourDepth::kNone;
  AnsiPalette palette_ = AnsiPalette::kXterm;
  int output_fd_ = 1;
  TerminalCodes codes_;
  std::optional<Frame> sent_;
  std::map<std::pair<int, int>, short> pairs_;
  short next_pair_ = 1;
  int cursor_shown_ = -1;  // unknown at first
  // Holds the pen and cursor as the terminal holds them.
  FrameWriter writer_{codes_, depth_, palette_, unicode_, kScreenRows};
  std::optional<TerminalPlace> library_cursor_;  // where ncurses believes it is
  // ncurses has written nothing since it started: the first frame may be
  // written directly too, and ncurses clears for itself if it ever draws.
  bool library_fresh_ = false;
};

}  // namespace varnethil
