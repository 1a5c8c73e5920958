#pragma once
// Finding a field by its name.

#include <optional>
#include <string>
#include <string_view>

#include "fields/field_table.h"

namespace varnethil {

std::optional<FieldRef> find_field(std::string_view name);

// The edits that turn a into b: insert, delete or change one character, or
// swap two neighbours.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The name nearest to an unknown one, when it is at most two edits away
// (see edit_distance); the first in screen order wins
// a tie. Nothing when no name is that near.
std::optional<std::string> nearest_field_name(std::string_view name);

}  // namespace varnethil
