#pragma once
// Draws the screen model through ncurses on stdscr: the glyph of each code,
// its colours at the terminal's depth, the cursor. Only cells that changed
// since the last frame sent are drawn, and the terminal is updated once per
// frame. Used only while the terminal is held.

#include <map>
#include <optional>
#include <utility>

#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/frame_diff.h"
#include "screen/screen_model.h"

namespace varnethil {

class CursesPainter {
 public:
  // After the screen library has started: sets up colours for the depth.
  void start(bool unicode, ColourDepth depth);

  void paint(const ScreenModel& model);
  // Everything is drawn afresh on the next paint (after a resize or resume).
  void forget_frame() { sent_.reset(); }
  // The terminal is too small for the screen: a notice instead.
  void show_size_notice(int rows, int columns);

 private:
  void put_cell(int row, int column, const Cell& cell);
  short pair_for(int foreground, int background);
  void show_cursor(bool visible);

  bool unicode_ = true;
  ColourDepth depth_ = ColourDepth::kNone;
  std::optional<Frame> sent_;
  std::map<std::pair<int, int>, short> pairs_;
  short next_pair_ = 1;
  int cursor_shown_ = -1;  // unknown at first
};

}  // namespace varnethil
