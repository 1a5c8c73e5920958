#pragma once
// The escape strings of a terminal type, from its terminfo entry: cursor
// moves, colours, attributes and cursor visibility.

#include <string>

#include "terminal_screen.h"

namespace bench {

class EscapeStrings {
 public:
  // Reads the terminfo entry; throws std::runtime_error when it is missing.
  explicit EscapeStrings(const char* term);

  std::string move(int row, int column) const;  // from 0
  std::string pen_change(const Pen& from, const Pen& to) const;
  const std::string& cursor_hide() const { return civis_; }
  const std::string& cursor_show() const { return cnorm_; }

 private:
  std::string colour(const std::string& capability, int index, bool foreground) const;
  std::string cup_, setaf_, setab_, op_, sgr0_, bold_, smul_, blink_, rev_, civis_, cnorm_;
};

}  // namespace bench
