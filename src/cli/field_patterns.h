#pragma once
// Names and patterns as scripts give them to -s, --set-from and --get: a
// name may hold the shell's wildcards *, ? and [...], matched against whole
// names (a '*' may span dots). A name or pattern that matches none gets a
// usage error that points to the one meant, read the way people type names:
// with a typo, in the screens' own words, or with a wrong player number.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnethil {

// The places in all_fields() of the fields whose names match, in screen
// order; none for a pattern that matches no name.
std::vector<std::size_t> matching_fields(std::string_view pattern);

// The usage error for a name or pattern that matches no field, without the
// program's name: "unknown field 'NAME'" or "no field matches 'PATTERN'",
// then "; did you mean 'NAME'?" when one is near, or "NAME: players are
// numbered 1-8"; each ends "(FIELDS in varnethil(1) lists every name)".
// A name is near when the screen's part, the player number or the field's
// part is at most two edits from a real one (the field's part also from a
// label the screens show for it: "max-hp" for the sheet's "Max HP"), or the
// whole name is at most two edits from a real name.
std::string unmatched_name_problem(std::string_view pattern);

}  // namespace varnethil
