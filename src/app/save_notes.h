#pragma once
// What a save that landed leaves to say on stderr: a doubt that it lasts a
// crash, and the other names of a file that had hard links. Empty when
// there is nothing to say.

#include <string>

#include "party/party_file.h"

namespace varnethil {

std::string save_notes(const std::string& path, const SaveResult& saved);

}  // namespace varnethil
