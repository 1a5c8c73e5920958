#pragma once
// The terminal's size, and the notice shown while it is too small.
//
// A size as reported is cut, each side, to one no screen reaches, so an
// absurd report costs nothing.

#include <string>

namespace varnethil {

constexpr int kMostRows = 500, kMostColumns = 1000;

struct TerminalSize {
  int rows = 0, columns = 0;  // as reported: 0 when unknown
  bool known() const { return rows > 0 && columns > 0; }
  int usable_rows() const { return rows < kMostRows ? rows : kMostRows; }
  int usable_columns() const { return columns < kMostColumns ? columns : kMostColumns; }
};

// As the terminal on fd reports it; unknown when it reports nothing.
TerminalSize reported_size(int fd);

// The notice shown while the terminal is smaller than 80x24, the least that
// shows every screen. It is one row, shortened to the terminal's width so
// that no number is ever cut or wrapped onto the next row: the whole
// sentence with the way out, the sentence, then the sizes, then the needed
// size alone, then nothing.
std::string size_notice_text(int rows, int columns);

}  // namespace varnethil
