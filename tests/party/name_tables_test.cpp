#include "party/name_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace varnethil {
namespace {

struct TableCase {
  const char* label;
  const NameTable* table;
  std::size_t slot_size;
  std::vector<std::string> names;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

const TableCase kTables[] = {
    {"weapons",
     &weapon_names,
     13,
     {"Hands", "Staff", "Dagger", "Sling", "Mace", "Axe", "Sword", "Bow", "Crossbow", "Flaming Oil", "Halberd",
      "Magic Axe", "Magic Sword", "Magic Bow", "Magic Wand", "Mystic Sword"}},
    {"armour",
     &armour_names,
     12,
     {"Skin", "Cloth", "Leather", "Chain Mail", "Plate Mail", "Magic Chain", "Magic Plate", "Mystic Robe"}},
    {"types", &type_names, 9, {"Mage", "Bard", "Fighter", "Druid", "Tinker", "Paladin", "Ranger", "Shepherd"}},
    {"reagents",
     &reagent_names,
     12,
     {"Sulfur Ash", "Ginseng", "Garlic", "Spider Silk", "Blood Moss", "Black Pearl", "Nightshade", "Mandrake"}},
    {"spells", &spell_names, 11, {"Awaken", "Blink",   "Cure",      "Dispell",   "Energy", "Fireball",   "Gate",
                                  "Heal",   "Iceball", "Jinx",      "Kill",      "Light",  "Magic Misl", "Negate",
                                  "Open",   "Protect", "Quickness", "Resurrect", "Sleep",  "Tremor",     "Undead",
                                  "View",   "Winds",   "X-it",      "Y-up",      "Z-down"}},
    {"virtues",
     &virtue_names,
     13,
     {"Honesty", "Compassion", "Valor", "Justice", "Sacrifice", "Honor", "Spirituality", "Humility"}},
    {"stones", &stone_names, 7, {"Blue", "Yellow", "Red", "Green", "Orange", "Purple", "White", "Black"}},
};

class NameTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(NameTableTest, SlotsHoldEveryNameNulPaddedAtTheTablesStride) {
  const TableCase& c = GetParam();
  const NameTable& t = *c.table;
  ASSERT_EQ(t.entries, c.names.size());
  EXPECT_EQ(t.slot_size, c.slot_size);
  std::size_t longest = 0;
  for (std::size_t i = 0; i < c.names.size(); ++i) {
    SCOPED_TRACE(c.names[i]);
    const char* slot = t.slots + i * t.slot_size;
    EXPECT_EQ(t.name(static_cast<std::uint32_t>(i)), slot);
    EXPECT_EQ(std::string(slot), c.names[i]);
    for (std::size_t b = c.names[i].size(); b < t.slot_size; ++b) EXPECT_EQ(slot[b], '\0') << "byte " << b;
    longest = std::max(longest, c.names[i].size());
  }
  EXPECT_EQ(t.slot_size, longest + 1);
}

TEST_P(NameTableTest, IndexOutsideTheTableGivesThePlaceholderPaddedLikeAnyName) {
  const NameTable& t = *GetParam().table;
  for (std::uint32_t index : {std::uint32_t(t.entries), std::uint32_t(t.entries + 1), 255u, 65535u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(index);
    EXPECT_STREQ(t.name(index), "?");
  }
  char shown[32];
  std::snprintf(shown, sizeof shown, "%-*s", int(t.slot_size - 1), t.name(static_cast<std::uint32_t>(t.entries)));
  EXPECT_EQ(std::string(shown), "?" + std::string(t.slot_size - 2, ' '));
}

INSTANTIATE_TEST_SUITE_P(AllTables, NameTableTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varnethil
