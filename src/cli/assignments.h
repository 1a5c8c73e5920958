#pragma once
// The NAME=VALUE pairs of -s and --set-from, read and checked before the
// party file is: a NAME that matches no field, a line without '=' or a
// backslash that is no escape is a usage error. NAME may be a pattern
// (field_patterns.h) that sets every field it matches. A field named twice
// takes its last value, in command-line order.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "fields/field_table.h"
#include "party/party_file.h"

namespace varnethil {

struct Assignment {
  FieldRef field;
  std::string value;  // as given, its escapes (\\ and \xHH) checked
};

struct AssignmentList {
  std::vector<Assignment> assignments;  // one per field, in screen order
  std::string usage_error;              // a usage error, without the program's name
  std::optional<FileFailure> failure;   // a --set-from FILE that could not be read
};

// in is standard input, for "--set-from -".
AssignmentList read_assignments(const std::vector<SetSource>& sets, std::FILE* in);

}  // namespace varnethil
