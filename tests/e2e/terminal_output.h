#pragma once
// Judges what a program wrote to a terminal against that terminal's
// terminfo entry: every escape sequence and control byte must be one the
// entry's capabilities produce (the standard ones and the extended BE/BD of
// bracketed paste, expanded with sample parameters: places on
// the screen, colours and counts up to 255, every set of attribute flags),
// and outside a UTF-8 locale every other byte must be printable ASCII.

#include <set>
#include <string>
#include <string_view>

namespace varnethil::e2e {

class TerminfoShapes {
 public:
  // The sequences of the string capabilities of `term`. Empty when the
  // entry is not known.
  explicit TerminfoShapes(const std::string& term);
  bool known() const { return !shapes_.empty(); }
  bool allows(const std::string& sequence) const;
  // Where the program names its file in the window title: the title set
  // (OSC 2 with printable ASCII, ended by ST) and pushed and popped
  // (XTWINOPS 22 and 23), none of which terminfo names.
  void allow_window_title();

 private:
  std::set<std::string> shapes_;
  bool window_title_ = false;
};

// The first offending part of `output` as readable text (its offset and
// bytes, escaped), or empty when all of it is allowed.
std::string first_foreign_output(std::string_view output, const TerminfoShapes& shapes, bool utf8_locale);

}  // namespace varnethil::e2e
