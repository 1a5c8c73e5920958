#pragma once
// The escape sequences the frame writer sends, as the terminal's terminfo
// entry spells them (read in terminal_capabilities.cpp). Plain strings and
// functions, so the writer can be exercised with sequences a test can read.

#include <array>
#include <functional>
#include <string>

namespace varnethil {

// What a VT100 line-drawing letter shows on this terminal: the character to
// send, and whether it is sent in the alternate character set (otherwise it
// is a plain ASCII stand-in such as '+' or '-').
struct LineDrawingGlyph {
  char character = '?';
  bool alternate = false;
};

struct TerminalCodes {
  std::string reset;            // sgr0: every attribute off, the default colours
  std::string default_colours;  // op
  std::string bold;
  std::string reverse;
  std::string alternate_on;                              // smacs
  std::string alternate_off;                             // rmacs
  std::function<std::string(int row, int column)> move;  // cup, from 0
  std::function<std::string(int column)> move_in_row;    // hpa, from 0; may be empty
  std::function<std::string(int index)> foreground;      // setaf
  std::function<std::string(int index)> background;      // setab
  // Erases: to the end of the row (el), to the end of the screen (ed), a
  // count of cells (ech). The
  // cursor stays. Used only where erased cells take the pen's background
  // (bce); may be empty.
  std::string erase_line;
  std::string clear_all;  // clear: everything erased, the cursor home
  std::string erase_below;
  std::function<std::string(int count)> erase_characters;  // ech; may be empty
  bool erases_in_background = false;
  std::array<LineDrawingGlyph, 128> line_drawing{};
  // False when writing the last cell of the screen would scroll it (automatic
  // margins without the delayed wrap).
  bool last_cell_writable = true;
  // Writing past the last column goes on at the start of the next row (am).
  bool wraps = false;
  // The alternate screen in and out (smcup, rmcup), the cursor hidden and
  // shown (civis, cnorm), the line-drawing set made ready (enacs); each may
  // be empty.
  std::string enter_screen, leave_screen;
  std::string hide_cursor, show_cursor;
  std::string line_drawing_ready;
};

}  // namespace varnethil
