/*
 * Moves whole party images between memory and disk as raw bytes, and lists what a directory holds.
 */
#include "e2e/party_fixture.h"

#include <fstream>
#include <iterator>

namespace varnethil::e2e {

PartyImage sample_party(const PartyOptions& options) { return make_party_image(options); }

void write_party_file(const std::filesystem::path& path, const PartyImage& image) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(image.data()), kPartyFileSize);
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // Stream-buffer iterators skip no whitespace; a file that cannot be opened gives an empty
  // vector, just as an empty file does.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::set<std::string> names_in(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

}  // namespace varnethil::e2e
