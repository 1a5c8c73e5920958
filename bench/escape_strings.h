#pragma once
// The escape strings of a terminal type, from its terminfo entry: cursor
// moves, colours, attributes, cursor visibility and erases.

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
  // Erases fill with the pen's background (bce) and the entry has el, ech
  // and ed: only then do they count towards a minimum.
  bool erases_in_background() const { return bce_ && !el_.empty() && !ech_.empty() && !ed_.empty(); }
  const std::string& erase_line() const { return el_; }
  const std::string& erase_display() const { return ed_; }
  std::string erase_characters(int count) const;

 private:
  std::string colour(const std::string& capability, int index, bool foreground) const;
  std::string cup_, setaf_, setab_, op_, sgr0_, bold_, smul_, blink_, rev_, civis_, cnorm_, el_, ech_, ed_;
  bool bce_ = false;
};

}  // namespace bench
