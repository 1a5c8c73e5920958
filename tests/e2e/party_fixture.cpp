#include "e2e/party_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace varnethil::e2e {

PartyImage sample_party() {
  PartyImage image{};
  const char* names[kPlayerCount] = {"Aldra", "Borin", "Cel", "Dunmar", "Elspeth", "Fenwick", "Gorse", "Hale"};
  for (int i = 0; i < kPlayerCount; ++i) {
    PlayerRecord& player = image.players[i];
    std::strncpy(player.name, names[i], kNameBytes - 1);
    player.hit_points.set(static_cast<std::uint16_t>(100 + i));
    player.max_hit_points.set(static_cast<std::uint16_t>(150 + i));
    player.strength.set(static_cast<std::uint16_t>(20 + i));
    player.sex = i % 2 == 0 ? kMale : kFemale;
    player.health = 'G';
  }
  image.food.set(12345);
  image.gold.set(678);
  image.trailing[0] = 0xA5;  // a byte no screen names, to see it survive
  return image;
}

void write_party_file(const std::filesystem::path& path, const PartyImage& image) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(image.data()), kPartyFileSize);
}

std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace varnethil::e2e
