// Values in a player record that only a file can bring: the editor shows
// them safely and Enter without typing never turns them into something else.
#include <gtest/gtest.h>

#include "editors/editors.h"
#include "editors/player_sheet.h"
#include "player_test_party.h"

namespace varnethil {
namespace {

using namespace testing;

PlayerRecord& sample(TestApp& t) { return t.party.image.players[kSample]; }

class UnknownSexByte : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(UnknownSexByte, FieldStartsBlankAndEnterKeepsTheByte) {
  TestApp t;
  fill_sample_party(t.party);
  sample(t).sex = GetParam();
  reach_field(t, kSexField);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.text(16, 1, 3), ">  ");
  EXPECT_TRUE(t.colours(16, 2, 1, 14, 6));

  TestApp enter;
  fill_sample_party(enter.party);
  sample(enter).sex = GetParam();
  reach_field(enter, kSexField);
  enter.backend.press(keys::enter);
  enter.run_until_script_ends([&] { edit_player_stats(enter.app); });
  EXPECT_EQ(sample(enter).sex, GetParam());
  EXPECT_TRUE(enter.backend.tones().empty());
  EXPECT_EQ(enter.text(15, 1, 23), "Enter player Type (0-7)");

  TestApp typed;
  fill_sample_party(typed.party);
  sample(typed).sex = GetParam();
  reach_field(typed, kSexField);
  typed.backend.type("m").press(keys::enter);
  typed.run_until_script_ends([&] { edit_player_stats(typed.app); });
  EXPECT_EQ(sample(typed).sex, kMale);
  EXPECT_EQ(typed.cell(10, 55).code, 11);
}

INSTANTIATE_TEST_SUITE_P(Bytes, UnknownSexByte, ::testing::Values(0x00, 'M', 0x41, 0x0A, 0xFF));

TEST(FileValues, NamesOutsideTheTablesShowAsPlaceholders) {
  TestApp t;
  fill_sample_party(t.party);
  sample(t).weapon.set(65535);
  sample(t).armour.set(8);
  sample(t).type = 255;
  draw_player_sheet(t.app, kSample);
  EXPECT_EQ(t.text(8, 41, 40), "Weapon:       ?                         ");
  EXPECT_EQ(t.text(9, 41, 40), "Armour:       ?                         ");
  EXPECT_EQ(t.text(11, 41, 40), "Type:         ?                         ");
}

TEST(FileValues, NumbersAreShownUnsigned) {
  TestApp t;
  fill_sample_party(t.party);
  sample(t).hit_points.set(65535);
  sample(t).unknown.set(32768);
  reach_field(t, kHitPointsField);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.text(7, 1, 19), "Hit Points:   65535");
  EXPECT_EQ(t.text(7, 41, 19), "Unknown:      32768");
  EXPECT_EQ(t.text(16, 1, 7), ">65535 ");
}

// The stored value is judged, never the part of it the field keeps: a
// weapon of 100 is not stored as 10.
// Enter without typing walks past a value outside its range, keeping it;
// a value typed outside the range is still refused.
TEST(FileValues, ValueOutsideItsRangeIsKeptByEnterUntouchedAndRefusedTyped) {
  struct Case {
    const char* what;
    int field;
    std::uint16_t value;
    const char* typed;  // nullptr: Enter alone
    const char* next_prompt;
  } cases[] = {
      {"Weapon100", kWeaponField, 100, nullptr, "Enter player Armour (0-7)"},
      {"Weapon65535", kWeaponField, 65535, nullptr, "Enter player Armour (0-7)"},
      {"Armour65535", kArmourField, 65535, nullptr, "Enter player Sex (M/F)"},
      {"Type150", kTypeField, 150, nullptr, "Enter player Health (G/D/S/P)"},
      {"HitPoints1500", kHitPointsField, 1500, nullptr, "Enter player MAX Hit Points (0-999)"},
      {"Strength100", kStrengthField, 100, nullptr, "Enter player Dexterity (0-99)"},
      {"Weapon100Typed16", kWeaponField, 100, "16", "Enter player Weapon (0-15)"},
      {"Strength100Typed100", kStrengthField, 100, "100", "Enter player Strength (0-99)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    fill_sample_party(t.party);
    PlayerRecord& r = sample(t);
    switch (c.field) {
      case kWeaponField: r.weapon.set(c.value); break;
      case kArmourField: r.armour.set(c.value); break;
      case kTypeField: r.type = static_cast<std::uint8_t>(c.value); break;
      case kHitPointsField: r.hit_points.set(c.value); break;
      case kStrengthField: r.strength.set(c.value); break;
    }
    const PartyImage before = t.party.image;
    reach_field(t, c.field);
    if (c.typed) t.backend.type(c.typed);
    t.backend.press(keys::enter);
    t.run_until_script_ends([&] { edit_player_stats(t.app); });
    EXPECT_EQ(std::memcmp(before.data(), t.party.image.data(), kPartyFileSize), 0);
    EXPECT_EQ(tone_count(t), c.typed ? 1u : 0u);
    EXPECT_EQ(t.text(15, 1, static_cast<int>(std::strlen(c.next_prompt))), c.next_prompt);
  }
}

TEST(FileValues, WideValueCanBeTypedOver) {
  TestApp t;
  fill_sample_party(t.party);
  sample(t).weapon.set(100);
  reach_field(t, kWeaponField);
  t.backend.type("4").press(keys::enter);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(sample(t).weapon.get(), 4);
  EXPECT_TRUE(t.backend.tones().empty());
}

TEST(FileValues, NameWithoutNulShowsItsSixteenCharactersAndIsKept) {
  TestApp t;
  fill_sample_party(t.party);
  std::memcpy(sample(t).name, "ABCDEFGHIJKLMNOP", kNameBytes);
  // What lies after the record must never show: the next record's bytes.
  sample(t).sex = 'Q';
  t.backend.type("3");
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.text(7, 1, 20), "3. ABCDEFGHIJKLMNOP ");

  TestApp sheet;
  fill_sample_party(sheet.party);
  std::memcpy(sample(sheet).name, "ABCDEFGHIJKLMNOP", kNameBytes);
  sample(sheet).sex = 'Q';
  const PartyImage before = sheet.party.image;
  reach_field(sheet, kNameField);
  sheet.backend.press(keys::enter);
  sheet.run_until_script_ends([&] { edit_player_stats(sheet.app); });
  EXPECT_EQ(sheet.text(5, 1, 31), "Player name:  ABCDEFGHIJKLMNOP ");
  EXPECT_EQ(std::memcmp(before.data(), sheet.party.image.data(), kPartyFileSize), 0);
  EXPECT_TRUE(sheet.party.changes_made);
}

TEST(FileValues, NameWithoutNulIsShownWholeAtItsPrompt) {
  TestApp t;
  fill_sample_party(t.party);
  std::memcpy(sample(t).name, "ABCDEFGHIJKLMNOP", kNameBytes);
  sample(t).sex = 'Q';
  reach_field(t, kNameField);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.text(16, 1, 18), ">ABCDEFGHIJKLMNOP ");
}

// The health byte itself is the starting text; a lower-case letter from the
// file is upper-cased like a typed one and stored, any other byte is kept
// by Enter alone, and a typed letter outside the four is refused.
TEST(FileValues, HealthByteOutsideTheLetters) {
  struct Case {
    std::uint8_t stored;
    const char* typed;  // nullptr: Enter alone
    char shown;         // at the field asked again after a refusal
    std::uint8_t after_enter;
    std::size_t tones;
    const char* prompt_after;
  } cases[] = {
      {'g', nullptr, 'g', 'G', 0, "Enter player name"},
      {'X', nullptr, 'X', 'X', 0, "Enter player name"},
      {0, nullptr, ' ', 0, 0, "Enter player name"},
      {0xFF, nullptr, static_cast<char>(0xFF), 0xFF, 0, "Enter player name"},
      {'X', "x", 'X', 'X', 1, "Enter player Healt"},
      {'X', "p", 'P', 'P', 0, "Enter player name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stored));
    TestApp t;
    fill_sample_party(t.party);
    sample(t).health = c.stored;
    reach_field(t, kHealthField);
    if (c.typed) t.backend.type(c.typed);
    t.backend.press(keys::enter);
    t.run_until_script_ends([&] { edit_player_stats(t.app); });
    EXPECT_EQ(sample(t).health, c.after_enter);
    EXPECT_EQ(tone_count(t), c.tones);
    EXPECT_EQ(t.text(15, 1, 17), std::string(c.prompt_after).substr(0, 17));
    if (c.tones) {
      EXPECT_EQ(t.cell(16, 2).code, static_cast<std::uint8_t>(c.shown));
    }
  }
}

}  // namespace
}  // namespace varnethil
