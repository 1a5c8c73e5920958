#pragma once
// The names unsaved edits are kept under when a signal from outside ends
// the program: NAME.save, then NAME.save.1 to NAME.save.99, beside the
// party file or in the home directory. NAME is the party file's name, cut
// at its end where it is long, so that the longest of them fits NAME_MAX.

#include <string>

namespace varnethil {

constexpr int kKeptEditsNames = 100;

// The index-th name (0 to kKeptEditsNames - 1) for the party file called name.
std::string kept_edits_name(const std::string& name, int index);

}  // namespace varnethil
