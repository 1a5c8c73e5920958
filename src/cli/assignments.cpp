/*
 * Gathers field assignments from single texts and from files, in the order given, stopping at the
 * first problem. Reader.take checks each one and stores its value under the field's place, so a
 * later value replaces an earlier one. The result holds a usage error, a file failure or the
 * assignments; with either of the first two the assignments stay empty.
 */
#include "cli/assignments.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "base/quoted_name.h"
#include "base/shown_argument.h"
#include "cli/field_patterns.h"
#include "cli/set_from_lines.h"
#include "fields/field_text.h"

namespace varnethil {
namespace {

struct Reader {
  std::map<std::size_t, std::string> values;  // by the field's place in all_fields()
  std::string usage_error;

  // origin: "" for -s, "FILE:LINE: " for a line of a file.
  bool take(const std::string& text, const std::string& origin) {
    // The first equals sign splits, so "A=b=c" is the name "A" with the value "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) return fail(origin + shown_argument(text) + " is not NAME=VALUE");
    const std::string name = text.substr(0, equals);
    const std::vector<std::size_t> places = matching_fields(name);
    if (places.empty()) return fail(origin + unmatched_name_problem(name));
    std::string value = text.substr(equals + 1);
    if (!unescape_value(value).has_value()) {
      return fail(origin + shown_name(name) + ": " + shown_argument(value) +
                  " holds a backslash that is neither \\\\ nor \\xHH");
    }
    // One name can match several fields, and each gets its own copy of the value.
    for (const std::size_t place : places) values[place] = value;
    return true;
  }

  bool fail(std::string error) {
    usage_error = std::move(error);
    return false;
  }
};

}  // namespace

AssignmentList read_assignments(const std::vector<SetSource>& sets, std::FILE* in) {
  AssignmentList list;
  Reader reader;
  for (const SetSource& source : sets) {
    if (source.kind == SetSource::Kind::kAssignment) {
      // Leaves the loop with usage_error set, which the check after it turns into the result.
      if (!reader.take(source.text, "")) break;
      continue;
    }
    const bool standard_input = source.text == "-";
    const std::string shown_file = standard_input ? "-" : quoted_name(source.text, locale_name_charset());
    std::FILE* file = standard_input ? in : std::fopen(source.text.c_str(), "r");
    if (file == nullptr) {
      list.failure = FileFailure{.path = source.text, .reason = std::strerror(errno)};
      return list;
    }
    // Each line judged as it is read: only the last value of each field is
    // kept, so no input, however long, is held whole.
    SetFromLines lines(file);
    std::string line;
    SetFromLines::Read read = SetFromLines::Read::kEnd;
    bool taken = true;
    // taken is tested first, so no further line is read once one is refused, and lines.number() is
    // still that of the last line read.
    while (taken && (read = lines.next(line)) == SetFromLines::Read::kLine) {
      const std::optional<std::string> assignment = line_assignment(line);
      if (assignment.has_value())
        taken = reader.take(*assignment, shown_file + ":" + std::to_string(lines.number()) + ": ");
    }
    // Saved before fclose, which may change errno; it is used only when the read ended in kError.
    const int error = errno;
    if (!standard_input) std::fclose(file);
    // A refused line has already set its error, and read is still kLine here.
    if (!taken) break;
    if (read == SetFromLines::Read::kTooLong) {
      reader.fail(shown_file + ":" + std::to_string(lines.number()) + ": line too long");
      break;
    }
    if (read == SetFromLines::Read::kError) {
      list.failure = FileFailure{.path = source.text, .reason = std::strerror(error)};
      return list;
    }
  }
  if (!reader.usage_error.empty()) {
    list.usage_error = std::move(reader.usage_error);
    return list;
  }
  // The map runs in ascending place, so assignments come out in the order of all_fields(), not of
  // the input.
  for (auto& [place, value] : reader.values) list.assignments.push_back({all_fields()[place], std::move(value)});
  return list;
}

}  // namespace varnethil
