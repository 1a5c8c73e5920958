#pragma once
// The terminal's size as the screen library may be told it. The library
// keeps sizes in a short and allocates every cell, so a terminal that
// reports 32768 columns crashes it, and far less already costs megabytes
// for cells the program never draws: each side is cut to a size no screen
// reaches.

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

}  // namespace varnethil
