#pragma once
// The lines on stderr that name a file and what befell it:
// "varnethil: PATH: PROBLEM", the path quoted for the locale's terminal, and
// what a save that landed leaves to say.

#include <string>

#include "party/party_file.h"

namespace varnethil {

std::string file_message(const std::string& path, const std::string& problem);

// What a save that landed leaves to say: a doubt that it lasts a crash, and
// the other names of a file that had hard links. Empty when there is
// nothing to say.
std::string save_notes(const std::string& path, const SaveResult& saved);

}  // namespace varnethil
