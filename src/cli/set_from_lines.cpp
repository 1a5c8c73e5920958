/*
 * Cuts a stream into lines of bounded length, and separately reduces one line to its NAME=VALUE
 * text.
 */
#include "cli/set_from_lines.h"

#include <cerrno>

namespace varnethil {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

SetFromLines::Read SetFromLines::next(std::string& line) {
  line.clear();
  ++number_;
  errno = 0;
  int c;
  while ((c = getc_unlocked(file_)) != EOF && c != '\n') {
    // Tested before the byte is added, so a line of exactly the limit still passes. The rest of a
    // longer line stays unread.
    if (line.size() == kLongestSetFromLine) return Read::kTooLong;
    line += static_cast<char>(c);
  }
  // Comes before the end test, so a line broken off by a read error is not handed over as a last
  // line.
  if (c == EOF && std::ferror(file_)) return Read::kError;
  if (c == EOF && line.empty()) return Read::kEnd;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Read::kLine;
}

std::optional<std::string> line_assignment(std::string_view line) {
  const std::string_view text = without_blanks(line);
  if (text.empty() || text.front() == '#') return std::nullopt;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::string(text);
  // Only the first '=' divides: " a = b=c " gives "a=b=c".
  return std::string(without_blanks(text.substr(0, equals))) + "=" +
         std::string(without_blanks(text.substr(equals + 1)));
}

}  // namespace varnethil
