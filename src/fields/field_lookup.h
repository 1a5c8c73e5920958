#pragma once
// Finding a field by its name.

#include <optional>
#include <string>
#include <string_view>

#include "fields/field_table.h"

namespace varnethil {

std::optional<FieldRef> find_field(std::string_view name);

// The name nearest to an unknown one, when it is at most two edits away
// (insert, delete or change one character); the first in screen order wins
// a tie. Nothing when no name is that near.
std::optional<std::string> nearest_field_name(std::string_view name);

}  // namespace varnethil
