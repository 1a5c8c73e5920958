#pragma once
// A small terminal emulator, enough of xterm for what curses programs send:
// UTF-8 text, cursor moves, erases, insert/delete, repeat, scroll regions,
// SGR colours (16 and 256), the alternate screen, DEC line drawing and the
// cursor-key mode. The benchmark keeps one per program so it can tell when
// a frame is complete and what changed on the screen.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum Attribute : unsigned { kBold = 1, kDim = 2, kUnderline = 4, kBlink = 8, kReverse = 16, kInvisible = 32 };

struct Pen {
  int foreground = -1;  // -1 the terminal's default, else 0-255
  int background = -1;
  unsigned attributes = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct VtCell {
  char32_t glyph = U' ';
  Pen pen;
};

// True when the two cells look the same (a blank's foreground is invisible).
bool looks_same(const VtCell& a, const VtCell& b);

class VtScreen {
 public:
  VtScreen(int rows, int columns);

  void feed(const char* bytes, std::size_t length);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  // Rows and columns count from 0.
  const VtCell& cell(int row, int column) const { return cells_[row * columns_ + column]; }
  std::string row_text(int row) const;  // UTF-8
  bool contains(const std::string& text) const;

  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  const Pen& pen() const { return pen_; }
  bool application_cursor_keys() const { return application_cursor_keys_; }
  int bells() const { return bells_; }

  // Answers the terminal owes the program (cursor position and device
  // attribute reports); taken once.
  std::string take_replies();

 private:
  void print(char32_t glyph);
  void control(unsigned char byte);
  void escape_final(unsigned char byte);
  void csi_final(unsigned char byte);
  void sgr();
  void set_mode(bool on);
  void line_feed();
  void reverse_index();
  void scroll_up(int top, int bottom, int count);
  void scroll_down(int top, int bottom, int count);
  void erase(int from, int to);  // cell indices, to excluded, in the current background
  int param(std::size_t i, int fallback) const;
  void clamp_cursor();

  int rows_, columns_;
  std::vector<VtCell> cells_, saved_main_;
  int row_ = 0, column_ = 0;
  bool wrap_pending_ = false;
  Pen pen_;
  int top_ = 0, bottom_;
  int saved_row_ = 0, saved_column_ = 0;
  Pen saved_pen_;
  bool cursor_visible_ = true;
  bool application_cursor_keys_ = false;
  bool line_drawing_ = false;
  bool alternate_ = false;
  char32_t last_glyph_ = U' ';
  int bells_ = 0;
  std::string replies_;

  enum class State { kGround, kEscape, kEscapeCharset, kCsi, kString, kStringEscape } state_ = State::kGround;
  std::vector<int> params_;
  bool param_started_ = false;
  char private_marker_ = 0;
  char intermediate_ = 0;
  char32_t utf8_value_ = 0;
  int utf8_left_ = 0;
};

}  // namespace bench
