// Names and patterns as scripts give them: what a pattern matches, and what
// a name or pattern that matches nothing is told, for typos, the screens'
// own words and wrong player numbers.
#include "cli/field_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fields/field_table.h"

namespace varnethil {
namespace {

std::vector<std::string> matched_names(const std::string& pattern) {
  std::vector<std::string> names;
  for (const std::size_t place : matching_fields(pattern)) names.push_back(field_name(all_fields()[place]));
  return names;
}

std::vector<std::string> players(const std::string& field) {
  std::vector<std::string> names;
  for (int player = 1; player <= kPlayerCount; ++player)
    names.push_back("player." + std::to_string(player) + "." + field);
  return names;
}

TEST(FieldPatterns, MatchWholeNamesInScreenOrder) {
  const std::vector<std::string> weapons = matched_names("weapons.*");
  ASSERT_EQ(weapons.size(), 16u);
  EXPECT_EQ(weapons.front(), "weapons.hands");
  EXPECT_EQ(weapons.back(), "weapons.mystic-sword");
  EXPECT_EQ(matched_names("player.*.strength"), players("strength"));
  // A '*' spans dots.
  EXPECT_EQ(matched_names("*.strength"), players("strength"));
  EXPECT_EQ(matched_names("player.?.s[et]x"), players("sex"));
  EXPECT_EQ(matched_names("player.[!2-8].str*"), std::vector<std::string>{"player.1.strength"});
  EXPECT_EQ(matched_names("supplies.gold"), std::vector<std::string>{"supplies.gold"});
  EXPECT_EQ(matched_names("*").size(), all_fields().size());
  // Whole names only: no part of one, no other case.
  for (const char* none : {"weapons", "hands", "supplies.gol", "upplies.gold", "Supplies.gold", "supplies.gold*x"})
    EXPECT_TRUE(matched_names(none).empty()) << none;
  EXPECT_TRUE(matching_fields(std::string("supplies.gold\0x", 15)).empty());
}

struct UnmatchedCase {
  const char* given;
  const char* problem;  // without the closing words every such problem ends with
};

const UnmatchedCase kUnmatched[] = {
    // Typos of a part, or of the whole name.
    {"player.1.strengt", "unknown field 'player.1.strengt'; did you mean 'player.1.strength'?"},
    {"suplies.gold", "unknown field 'suplies.gold'; did you mean 'supplies.gold'?"},
    {"weapons.magicsword", "unknown field 'weapons.magicsword'; did you mean 'weapons.magic-sword'?"},
    {"player.1strength", "unknown field 'player.1strength'; did you mean 'player.1.strength'?"},
    {"supplies.Gold", "unknown field 'supplies.Gold'; did you mean 'supplies.gold'?"},
    // The screens' own words: the sheet's labels, the prompts, the cells.
    {"player.1.max-hp", "unknown field 'player.1.max-hp'; did you mean 'player.1.max-hit-points'?"},
    {"player.4.magic-points", "unknown field 'player.4.magic-points'; did you mean 'player.4.magic'?"},
    {"player.2.intellegence", "unknown field 'player.2.intellegence'; did you mean 'player.2.intelligence'?"},
    {"player.1.player-name", "unknown field 'player.1.player-name'; did you mean 'player.1.name'?"},
    {"player.1.MAX-Hit-Points", "unknown field 'player.1.MAX-Hit-Points'; did you mean 'player.1.max-hit-points'?"},
    // A field's part alone, or a player's without the number.
    {"gold", "unknown field 'gold'; did you mean 'supplies.gold'?"},
    {"player.strength", "unknown field 'player.strength'; did you mean 'player.1.strength'?"},
    // Player numbers.
    {"player.9.name", "player.9.name: players are numbered 1-8"},
    {"player.0.strength", "player.0.strength: players are numbered 1-8"},
    {"player.10.max-hit-points", "player.10.max-hit-points: players are numbered 1-8"},
    {"player.9.*", "player.9.*: players are numbered 1-8"},
    {"player.9.strengt", "unknown field 'player.9.strengt'; did you mean 'player.1.strength'?"},
    // Patterns, put right part by part.
    {"weapon.*", "no field matches 'weapon.*'; did you mean 'weapons.*'?"},
    {"player.*.strenght", "no field matches 'player.*.strenght'; did you mean 'player.*.strength'?"},
    {"player.*.max-hp", "no field matches 'player.*.max-hp'; did you mean 'player.*.max-hit-points'?"},
    {"*.glod", "no field matches '*.glod'; did you mean '*.gold'?"},
    // Nothing near.
    {"x", "unknown field 'x'"},
    {"player.1.strongness", "unknown field 'player.1.strongness'"},
    {"zzz*", "no field matches 'zzz*'"},
    {"", "unknown field ''"},
    // The user's text quoted and cut.
    {"\x1b]2;x\x07", "unknown field $'\\e]2;x\\x07'"},
    {"player.9.na\x1bme", "unknown field $'player.9.na\\eme'; did you mean 'player.1.name'?"},
};

TEST(FieldPatterns, AnUnmatchedNameIsToldTheOneMeant) {
  for (const UnmatchedCase& c : kUnmatched) {
    EXPECT_TRUE(matching_fields(c.given).empty()) << c.given;
    EXPECT_EQ(unmatched_name_problem(c.given), std::string(c.problem) + " (FIELDS in varnethil(1) lists every name)")
        << c.given;
  }
}

}  // namespace
}  // namespace varnethil
