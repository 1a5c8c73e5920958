/*
 * Fills one party image from literals and simple formulas, and can write such an image to disk.
 * Values that vary between players or counts follow from their index, so repeated calls give the
 * same party. They are set straight on the image's members, without the field descriptions.
 */
#include "sample_party.h"

#include <cstdio>
#include <cstring>

namespace varnethil {

PartyImage sample_party() {
  PartyImage image{};
  static const char* const names[kPlayerCount] = {"Aldous", "Brynn",  "Caspar", "Delia",
                                                  "Edric",  "Fenna",  "Garrick", "Hesper"};
  for (int i = 0; i < kPlayerCount; ++i) {
    PlayerRecord& p = image.players[i];
    std::strncpy(p.name, names[i], kNameBytes - 1);
    // Stays 50 below the maximum for each player: 150 of 200 up to 325 of 375.
    p.hit_points.set(static_cast<std::uint16_t>(150 + 25 * i));
    p.max_hit_points.set(static_cast<std::uint16_t>(200 + 25 * i));
    p.experience.set(static_cast<std::uint16_t>(1200 + 310 * i));
    p.strength.set(static_cast<std::uint16_t>(12 + i));
    p.dexterity.set(static_cast<std::uint16_t>(20 - i));
    p.intelligence.set(static_cast<std::uint16_t>(15 + (i * 3) % 10));
    p.magic_points.set(static_cast<std::uint16_t>(10 + 5 * i));
    p.unknown.set(0);
    // Wraps once past 15: player 4 gets 14, player 5 gets 17 - 16 = 1.
    p.weapon.set(static_cast<std::uint16_t>((2 + 3 * i) % 16));
    p.armour.set(static_cast<std::uint16_t>((1 + i) % 8));
    p.sex = i % 2 == 0 ? kMale : kFemale;
    p.type = static_cast<std::uint8_t>(i);
    p.health = i == 5 ? 'P' : 'G';
  }
  image.moves_made.set(48213);
  image.food.set(123456);
  image.gold.set(2750);
  for (int i = 0; i < 8; ++i) image.virtues[i].set(static_cast<std::uint16_t>(40 + 7 * i));
  image.torches.set(12);
  image.gems.set(5);
  image.keys.set(3);
  image.sextants.set(1);
  for (int i = 0; i < 8; ++i) image.armour_counts[i].set(static_cast<std::uint16_t>(i % 3));
  for (int i = 0; i < 16; ++i) image.weapon_counts[i].set(static_cast<std::uint16_t>((i * 7) % 5));
  for (int i = 0; i < 8; ++i) image.reagent_counts[i].set(static_cast<std::uint16_t>(10 + 9 * i));
  // 11 and 17 share no factor, so the first 17 counts all differ, starting 0, 11, 5, 16, before
  // the series repeats.
  for (int i = 0; i < 26; ++i) image.spell_counts[i].set(static_cast<std::uint16_t>((i * 11) % 17));
  image.quest_items.set(0x0155);
  image.location_x = 86;
  image.location_y = 108;
  image.stones = 0x2D;
  image.runes = 0x93;
  return image;
}

bool write_party_file(const PartyImage& image, const char* path) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(image.data(), 1, kPartyFileSize, file) == kPartyFileSize;
  // The close stands first in the test, so it also runs after a failed write.
  return std::fclose(file) == 0 && written;
}

}  // namespace varnethil
