#pragma once
// A small, fixed party for the screen pictures and the benchmark: eight
// players with invented names and plausible values in every field.

#include "party/party_image.h"

namespace varnethil {

PartyImage sample_party();

// Writes the 502 bytes to path; false when the file cannot be written.
bool write_party_file(const PartyImage& image, const char* path);

}  // namespace varnethil
