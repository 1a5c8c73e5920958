#pragma once
// A small party.sav for end-to-end cases, made here rather than taken from
// anywhere: eight named players and some counts.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "party/party_image.h"

namespace varnethil::e2e {

PartyImage sample_party();
void write_party_file(const std::filesystem::path& path, const PartyImage& image);
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);

}  // namespace varnethil::e2e
