/*
 * Holds the field table to unique and stable names, a fixed order, places in the image that do not
 * collide, and a plain party without odd values. all_fields() is one flat list of FieldRefs, each
 * a pointer to a Field row plus a player index, so the fourteen player rows serve all eight
 * players. Counts and positions are pinned, so adding, dropping or moving a field means changing
 * numbers here.
 */
#include "fields/field_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "tools/party_generator.h"

namespace varnethil {
namespace {

TEST(FieldTable, NamesAreUniqueAndSpelledAsTheScreensSayThem) {
  std::set<std::string> names;
  for (const FieldRef& ref : all_fields()) {
    const std::string name = field_name(ref);
    // insert gives false in second for a name already seen.
    EXPECT_TRUE(names.insert(name).second) << name;
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-"), std::string::npos) << name;
  }
  // Eight players of 14 fields make 112; 8 armour, 16 weapons, 26 spells, 8 reagents, 34 quest and
  // 7 supplies fields bring it to 211.
  EXPECT_EQ(names.size(), 211u);
  for (const char* name : {"player.1.name",
                           "player.1.hit-points",
                           "player.1.max-hit-points",
                           "player.1.magic",
                           "player.1.unknown",
                           "player.3.intelligence",
                           "player.8.health",
                           "player.4.sex",
                           "armour.mystic-robe",
                           "weapons.magic-sword",
                           "spells.x-it",
                           "spells.magic-misl",
                           "reagents.sulfur-ash",
                           "quest.virtue-of-honesty",
                           "quest.rune-of-honesty",
                           "quest.blue-stone",
                           "quest.moves-made",
                           "quest.skull-of-mondain",
                           "quest.wheel",
                           "supplies.food",
                           "supplies.sextants",
                           "supplies.location"})
    EXPECT_EQ(names.count(name), 1u) << name;
}

// A name is the row's own: rewording a prompt or a label, or the name table
// that labels a count, leaves every name as it was.
TEST(FieldTable, RewordingAFieldKeepsItsName) {
  for (const FieldRef& ref : all_fields()) {
    // The copy lies outside the table, so field_name has to work from the row's contents and the
    // player, not from where the row stands.
    Field reworded = *ref.field;
    reworded.words = ref.field->screen == FieldScreen::kPlayer ? "Reworded Words" : "Reworded %s:";
    reworded.names = &stone_names;
    reworded.entry = 7;
    EXPECT_EQ(field_name({&reworded, ref.player}), field_name(ref));
  }
}

// The places follow from the sizes: player 2 starts at 14 and armour at 8 x 14 = 112. Within quest
// the screen's left column comes first, 8 virtues, 8 runes and moves made (170 to 186), then the
// right column from the blue stone at 187.
TEST(FieldTable, ScreenOrderIsMenuOrderThenEachScreensOwn) {
  const auto& fields = all_fields();
  EXPECT_EQ(field_name(fields[0]), "player.1.name");
  EXPECT_EQ(field_name(fields[13]), "player.1.health");
  EXPECT_EQ(field_name(fields[14]), "player.2.name");
  EXPECT_EQ(field_name(fields[112]), "armour.skin");
  EXPECT_EQ(field_name(fields[120]), "weapons.hands");
  EXPECT_EQ(field_name(fields[136]), "spells.awaken");
  EXPECT_EQ(field_name(fields[162]), "reagents.sulfur-ash");
  EXPECT_EQ(field_name(fields[170]), "quest.virtue-of-honesty");
  EXPECT_EQ(field_name(fields[186]), "quest.moves-made");
  EXPECT_EQ(field_name(fields[187]), "quest.blue-stone");
  EXPECT_EQ(field_name(fields[204]), "supplies.food");
  EXPECT_EQ(field_name(fields.back()), "supplies.location");
}

// Each field reads the bytes the image layout gives it, and no two fields
// share a byte except yes/no cells, which share it bit by bit.
TEST(FieldTable, PlacesAreTheImagesOwnAndDoNotOverlap) {
  PartyImage image{};
  image.players[2].intelligence.set(77);
  image.players[7].type = 5;
  image.weapon_counts[12].set(42);
  image.location_x = 0x1A;
  image.location_y = 0x2B;
  image.quest_items.set(1u << 8);
  image.moves_made.set(4000000000u);
  // An unknown name is reported as a failure, not passed off as a stored 0. The 0u gives both
  // returns one type, which a lambda with a deduced return type needs.
  auto value = [&](const char* name) {
    for (const FieldRef& ref : all_fields())
      if (field_name(ref) == name) return stored_value(image, ref);
    ADD_FAILURE() << name;
    return 0u;
  };
  EXPECT_EQ(value("player.3.intelligence"), 77u);
  EXPECT_EQ(value("player.8.type"), 5u);
  EXPECT_EQ(value("weapons.magic-sword"), 42u);
  EXPECT_EQ(value("supplies.location"), 0x1A2Bu);
  EXPECT_EQ(value("quest.horn"), 1u);
  EXPECT_EQ(value("quest.wheel"), 0u);
  EXPECT_EQ(value("quest.moves-made"), 4000000000u);

  int owner[kPartyFileSize][16];
  // Setting each byte to 0xFF makes each int -1, the mark of a bit that no field owns.
  std::memset(owner, -1, sizeof owner);
  for (std::size_t i = 0; i < all_fields().size(); ++i) {
    const FieldRef ref = all_fields()[i];
    const std::size_t offset = image_offset(ref);
    // Fatal, because the loop below would otherwise write past the end of owner.
    ASSERT_LE(offset + static_cast<std::size_t>(ref.field->size), kPartyFileSize);
    for (int b = 0; b < ref.field->size * 8; ++b) {
      // bit counts across the whole field: the horn's bit 8 is bit 0 of the second byte, 0x1D3. A
      // yes/no cell claims that one bit and leaves the others to its neighbours.
      if (ref.field->bit >= 0 && b != ref.field->bit) continue;
      int& slot = owner[offset + static_cast<std::size_t>(b / 8)][b % 8];
      // The message is built only on a failure, and slot then holds an earlier field's index, so
      // the table is not read at -1.
      EXPECT_EQ(slot, -1) << field_name(ref) << " overlaps "
                          << field_name(all_fields()[static_cast<std::size_t>(slot)]);
      slot = static_cast<int>(i);
    }
  }
  // Only the leading and trailing regions, and the quest bits no cell names,
  // belong to no field.
  for (std::size_t offset = 0; offset < kPartyFileSize; ++offset) {
    const bool carried = offset < 4 || offset >= 0x1D8 || offset == 0x1D2 || offset == 0x1D3;
    if (carried) continue;
    // Checking bit by bit makes a field that is a byte too short show up as a gap.
    for (int b = 0; b < 8; ++b) EXPECT_NE(owner[offset][b], -1) << "byte " << offset << " bit " << b;
  }
}

TEST(FieldTable, OddValuesAreTheOnesNoEntryGives) {
  PartyOptions options;
  options.outside_tables = options.odd_sex = options.odd_health = options.counts_over_99 = true;
  const PartyImage odd = make_party_image(options);
  const PartyImage plain = make_party_image({});
  int odd_count = 0;
  // Each odd field adds 1. The 58 in the total are the counts of four screens: 8 armour, 16
  // weapons, 26 spells and 8 reagents.
  for (const FieldRef& ref : all_fields()) {
    EXPECT_FALSE(stored_value_is_odd(plain, ref)) << field_name(ref);
    odd_count += stored_value_is_odd(odd, ref);
  }
  // Weapon, armour, type, sex and health of one player; every count.
  EXPECT_EQ(odd_count, 5 + 58 + 4);
}

}  // namespace
}  // namespace varnethil
