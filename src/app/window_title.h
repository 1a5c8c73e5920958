#pragma once
// The window title the editor asks for: "varnethil: NAME", and
// "varnethil: NAME (changed)" while the party has unsaved changes, the name
// quoted as on the screen and the whole cut at 60 columns.

#include <string>

namespace varnethil {

constexpr std::size_t kWindowTitleColumns = 60;

std::string window_title(const std::string& path, bool changes_made);

}  // namespace varnethil
