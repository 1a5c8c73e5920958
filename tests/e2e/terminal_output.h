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
  bool allows(const std::string& sequence) const { return shapes_.count(sequence) != 0; }

 private:
  std::set<std::string> shapes_;
};

// The first offending part of `output` as readable text (its offset and
// bytes, escaped), or empty when all of it is allowed.
std::string first_foreign_output(std::string_view output, const TerminfoShapes& shapes, bool utf8_locale);

}  // namespace varnethil::e2e
