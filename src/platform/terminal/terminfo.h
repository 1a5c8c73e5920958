#pragma once
// The terminal's terminfo entry, read through the terminfo library alone:
// nothing here draws or keeps a picture of the screen.

#include <string>

namespace varnethil::terminfo {

// Loads the entry named `term` for the terminal on fd, in place of any
// loaded before; false when there is none.
bool load(const char* term, int fd);

// A string capability of the loaded entry, empty when it has none. Delays
// ("$<5>") are for terminals of long ago: no string keeps one.
std::string text(const char* name);
// A number capability; -1 when the entry has none.
int number(const char* name);
bool flag(const char* name);

// A parameterised capability (as text() gave it) expanded, its delays
// dropped too; empty when it cannot be.
std::string expand(const std::string& capability, int first);
std::string expand(const std::string& capability, int first, int second);

}  // namespace varnethil::terminfo
