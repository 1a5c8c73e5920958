#include "party/name_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "fields/field_table.h"

namespace varnethil {
namespace {

struct TableCase {
  const char* label;
  const NameTable* table;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.label; }

const TableCase kTables[] = {
    {"weapons", &weapon_names}, {"armour", &armour_names},  {"types", &type_names},   {"reagents", &reagent_names},
    {"spells", &spell_names},   {"virtues", &virtue_names}, {"stones", &stone_names},
};

class NameTableTest : public ::testing::TestWithParam<TableCase> {};

// A name is shown padded to the table's width, so a slot is the widest name
// and its NUL: every name ends within its slot and leaves nothing after it.
TEST_P(NameTableTest, EveryNameIsPrintableDistinctAndEndsWithinItsSlot) {
  const NameTable& t = *GetParam().table;
  ASSERT_GT(t.entries, 0u);
  std::set<std::string> seen;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < t.entries; ++i) {
    const char* slot = t.slots + i * t.slot_size;
    EXPECT_EQ(t.name(static_cast<std::uint32_t>(i)), slot);
    const std::string name(slot, strnlen(slot, t.slot_size));
    SCOPED_TRACE(name);
    ASSERT_LT(name.size(), t.slot_size) << "entry " << i << " runs into the next slot";
    EXPECT_FALSE(name.empty()) << "entry " << i;
    for (const char c : name) EXPECT_TRUE(c >= ' ' && c <= '~') << "entry " << i;
    for (std::size_t b = name.size(); b < t.slot_size; ++b) EXPECT_EQ(slot[b], '\0') << "byte " << b;
    EXPECT_TRUE(seen.insert(name).second);
    longest = std::max(longest, name.size());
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

// The screens that label fields from a table label each entry alike: every
// count, virtue, rune and stone has its one name, and no name is left over.
TEST_P(NameTableTest, TheFieldsLabelledFromTheTableCoverEveryEntryAlike) {
  const NameTable& t = *GetParam().table;
  std::vector<int> labelled(t.entries, 0);
  for (const Field& field : field_rows) {
    if (field.names != &t) continue;
    ASSERT_GE(field.entry, 0);
    ASSERT_LT(static_cast<std::size_t>(field.entry), t.entries) << field_words(field);
    ++labelled[static_cast<std::size_t>(field.entry)];
  }
  // The type names label no field: the player sheet shows one by its index.
  if (labelled == std::vector<int>(t.entries, 0)) return;
  const std::set<int> counts(labelled.begin(), labelled.end());
  EXPECT_EQ(counts.size(), 1u) << "some entries label more fields than others";
}

INSTANTIATE_TEST_SUITE_P(AllTables, NameTableTest, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace varnethil
