#include "cli/assignments.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "cli/field_patterns.h"
#include "cli/shown_argument.h"
#include "fields/field_text.h"
#include "platform/quoted_name.h"

namespace varnethil {
namespace {

struct Reader {
  std::map<std::size_t, std::string> values;  // by the field's place in all_fields()
  std::string usage_error;

  // origin: "" for -s, "FILE:LINE: " for a line of a file.
  bool take(const std::string& text, const std::string& origin) {
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return fail(origin + shown_argument(text) + " is not NAME=VALUE");
    const std::string name = text.substr(0, equals);
    const std::vector<std::size_t> places = matching_fields(name);
    if (places.empty()) return fail(origin + unmatched_name_problem(name));
    std::string value = text.substr(equals + 1);
    if (!unescape_value(value).has_value()) {
      return fail(origin + name + ": " + shown_argument(value) + " holds a backslash that is neither \\\\ nor \\xHH");
    }
    for (const std::size_t place : places) values[place] = value;
    return true;
  }

  bool fail(std::string error) {
    usage_error = std::move(error);
    return false;
  }
};

// The lines of a file, the newline and a carriage return before it dropped.
bool read_lines(std::FILE* file, std::vector<std::string>& lines) {
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return !std::ferror(file);
}

bool blank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

AssignmentList read_assignments(const std::vector<SetSource>& sets, std::FILE* in) {
  AssignmentList list;
  Reader reader;
  for (const SetSource& source : sets) {
    if (source.kind == SetSource::Kind::kAssignment) {
      if (!reader.take(source.text, "")) break;
      continue;
    }
    const bool standard_input = source.text == "-";
    const std::string shown_file = standard_input ? "-" : quoted_name(source.text, locale_name_charset());
    std::FILE* file = standard_input ? in : std::fopen(source.text.c_str(), "r");
    std::vector<std::string> lines;
    const bool read = file != nullptr && read_lines(file, lines);
    const int error = errno;
    if (file != nullptr && !standard_input) std::fclose(file);
    if (!read) {
      list.failure = FileFailure{.path = source.text, .reason = std::strerror(error)};
      return list;
    }
    bool taken = true;
    for (std::size_t i = 0; i < lines.size() && taken; ++i) {
      if (blank(lines[i]) || lines[i].starts_with('#')) continue;
      taken = reader.take(lines[i], shown_file + ":" + std::to_string(i + 1) + ": ");
    }
    if (!taken) break;
  }
  if (!reader.usage_error.empty()) {
    list.usage_error = std::move(reader.usage_error);
    return list;
  }
  for (auto& [place, value] : reader.values) list.assignments.push_back({all_fields()[place], std::move(value)});
  return list;
}

}  // namespace varnethil
