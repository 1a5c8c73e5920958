#pragma once
// The terminal the benchmark shows the program to: libvterm, fed every byte
// the program writes. libvterm cannot copy its own state, so what the
// measurements compare is a Snapshot of its cells, and a fresh terminal can
// be fed the same history to replay bytes on a screen exactly as it was.

#include <vterm.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum Attribute : unsigned { kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8 };

struct Pen {
  int foreground = -1;  // -1 the terminal's default, else 0-255
  int background = -1;
  unsigned attributes = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Cell {
  char32_t glyph = U' ';
  Pen pen;
};

// True when the two cells look the same (a blank's foreground is invisible).
bool looks_same(const Cell& a, const Cell& b);

// The screen at one moment: cells, cursor and the pen the terminal holds.
struct Snapshot {
  int rows = 0, columns = 0;
  std::vector<Cell> cells;
  int cursor_row = 0, cursor_column = 0;
  bool cursor_visible = true;
  Pen pen;
  std::size_t history = 0;  // bytes fed before it was taken

  // Rows and columns count from 0.
  const Cell& cell(int row, int column) const { return cells[row * columns + column]; }
  std::string row_text(int row) const;  // UTF-8
  bool contains(const std::string& text) const;
  bool looks_like(const Snapshot& other) const;  // every cell looks the same
};

class TerminalScreen {
 public:
  TerminalScreen(int rows, int columns);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void feed(const char* bytes, std::size_t length);
  Snapshot snapshot() const;
  bool contains(const std::string& text) const { return snapshot().contains(text); }
  int bells() const { return bells_; }
  const std::string& history() const { return history_; }

  // The bytes a key sends, in the keyboard modes the program chose.
  std::string key(VTermKey key);

  // Answers the terminal owes the program (cursor position and device
  // attribute reports); taken once.
  std::string take_replies();

  // The screen a fresh terminal shows after the first `history` bytes of
  // `fed`, then `more`.
  static Snapshot replay(int rows, int columns, const std::string& fed, std::size_t history, const std::string& more);

 private:
  static int on_property(VTermProp property, VTermValue* value, void* self);
  static int on_bell(void* self);
  std::string drain_output();

  VTerm* vt_;
  VTermScreen* screen_;
  int rows_, columns_;
  bool cursor_visible_ = true;
  int bells_ = 0;
  std::string history_;
};

}  // namespace bench
