#pragma once
// The one line on stderr that names a file and what befell it:
// "varnethil: PATH: PROBLEM", the path quoted for the locale's terminal.

#include <string>

namespace varnethil {

std::string file_message(const std::string& path, const std::string& problem);

}  // namespace varnethil
