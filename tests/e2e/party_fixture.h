#pragma once
// The party.sav of end-to-end cases, made by our own generator: eight named
// players, counts and supplies within range, and bytes no screen names.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "party/party_image.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {

PartyImage sample_party(const PartyOptions& options = {});
void write_party_file(const std::filesystem::path& path, const PartyImage& image);
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);
// The names in a directory.
std::set<std::string> names_in(const std::filesystem::path& directory);

}  // namespace varnethil::e2e
