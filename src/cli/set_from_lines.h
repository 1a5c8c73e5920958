#pragma once
// The lines of a --set-from file, read one at a time, so that input of any
// length takes no more memory than its longest line: and the NAME=VALUE a
// line writes, with the blanks people put into configuration files dropped.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace varnethil {

// The longest line taken, in bytes before its newline.
constexpr std::size_t kLongestSetFromLine = 64 * 1024;

class SetFromLines {
 public:
  enum class Read { kLine, kEnd, kTooLong, kError };

  explicit SetFromLines(std::FILE* file) : file_(file) {}

  // The next line into `line`, without its newline and a carriage return
  // before it; the last line needs no newline. kTooLong stops at the first
  // byte past kLongestSetFromLine; kError leaves the reason in errno.
  Read next(std::string& line);
  // The number of the line last read (or being read), from 1.
  std::size_t number() const { return number_; }

 private:
  std::FILE* file_;
  std::size_t number_ = 0;
};

// What a line writes: nothing for a blank line or a comment (its first
// non-blank is '#'); otherwise the line without the blanks (spaces and tabs)
// before the name, around the first '=' and at its end. A value that begins
// or ends with a blank writes it as \x20.
std::optional<std::string> line_assignment(std::string_view line);

}  // namespace varnethil
