#pragma once
// A field's value as one line of text, and back: the print form of the
// stored value, and the escapes that keep every byte printable.

#include <optional>
#include <string>
#include <string_view>

#include "fields/field_table.h"

namespace varnethil {

// Every byte outside 32-126 as \xHH, the backslash as \\, the rest as is.
std::string escape_value(std::string_view bytes);

// The value of a hexadecimal digit in either case, or -1.
int hex_value(char c);

// The bytes an escaped value stands for: \\ and \xHH are the only escapes;
// any other backslash makes the value bad (nothing).
std::optional<std::string> unescape_value(std::string_view text);

// The stored value as it prints, escaped: a number or a choice in decimal,
// a letter as its letter, Y or N, a location's four digits, a name up to
// its NUL without trailing blanks, a leading blank as \x20; a sex or
// health byte no letter stands for as \xHH. A value only a file can bring
// prints as stored.
std::string print_value(const PartyImage& image, FieldRef ref);

}  // namespace varnethil
