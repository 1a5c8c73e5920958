// The player sheet and the option boxes Tab opens at the choice fields.
#include <gtest/gtest.h>

#include "editors/editors.h"
#include "editors/player_sheet.h"
#include "player_test_party.h"

namespace varnethil {
namespace {

using namespace testing;

// `width` cells of blanks with each text placed at its column (from `first`).
std::string canvas(int first, int width, std::initializer_list<std::pair<int, std::string>> texts) {
  // Columns are 1-based screen columns, so `column - first` is the offset into the string. A
  // column below `first` wraps to a huge offset and makes replace throw; a text that runs past the
  // right edge makes the result longer than `width`, so the comparison fails.
  std::string out(static_cast<std::size_t>(width), ' ');
  // Texts are placed in list order and a later one overwrites an earlier one, which the bottom
  // edge of the weapon box relies on.
  for (const auto& [column, text] : texts) out.replace(static_cast<std::size_t>(column - first), text.size(), text);
  return out;
}
std::string screen_row(std::initializer_list<std::pair<int, std::string>> texts) { return canvas(1, 80, texts); }

TEST(PlayerSheet, ShowsEveryFieldOfTheSamplePlayer) {
  TestApp t;
  fill_sample_party(t.party);
  // The sheet is drawn directly, without the editor's key loop, so no prompt appears and rows 15
  // to 22 must be blank.
  draw_player_sheet(t.app, kSample);

  EXPECT_EQ(t.text(2, 31, 17), "Varnethil Editor!");  // the header
  const std::string expected[] = {
      screen_row({{1, "Player name:  Mirela          "}}),
      screen_row({}),
      screen_row({{1, "Hit Points:     123"}, {41, "Unknown:      40000"}}),
      screen_row({{1, "Max HP:         456"}, {41, "Weapon:       Mystic Sword "}}),
      screen_row({{1, "Experience:    7890"}, {41, "Armour:       Chain Mail  "}}),
      screen_row({{1, "Strength:        25"}, {41, "Sex:          \x0c"}}),
      screen_row({{1, "Dexterity:       30"}, {41, "Type:         Shepherd "}}),
      screen_row({{1, "Intellegence:    41"}, {41, "Health:       G"}}),
      screen_row({{1, "Magic Points:    77"}}),
      screen_row({}),
  };
  // expected[0] is row 5, hence the `row - 5`. Whole 80-column rows are compared, so stray text
  // between or behind the fields fails too.
  for (int row = 5; row <= 14; ++row) EXPECT_EQ(t.row(row), expected[row - 5]) << "row " << row;
  for (int row = 15; row <= 22; ++row) EXPECT_EQ(t.row(row), screen_row({})) << "row " << row;
  EXPECT_EQ(t.row(23), screen_row({{1, "Hit TAB for options on weapons, armour, and type"}}));
  EXPECT_EQ(t.row(24), screen_row({{1, "Use ENTER key to move around.  ESCape when done"}}));
  for (int row = 5; row <= 24; ++row) EXPECT_TRUE(t.colours(row, 1, 80, 14, 1)) << "row " << row;
}

TEST(PlayerSheet, SexByteIsDrawnAsTheSignItself) {
  TestApp t;
  fill_sample_party(t.party);
  t.party.image.players[0].sex = kMale;
  t.party.image.players[1].sex = kFemale;
  // Both players are drawn on the same screen, so the second sheet must also replace the first
  // one's sign. Column 55 follows from the label: it starts at 41 and is padded to 14 cells.
  draw_player_sheet(t.app, 0);
  EXPECT_EQ(t.cell(10, 55).code, 11);
  draw_player_sheet(t.app, 1);
  EXPECT_EQ(t.cell(10, 55).code, 12);
}

// The weapon box as it waits for its key.
TEST(OptionBox, WeaponBoxListsAllSixteenInTwoColumns) {
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, kWeaponField);
  t.backend.press(keys::tab);
  // Nothing follows Tab in the script, so it ends while the box is waiting and the box is still on
  // the screen.
  t.run_until_script_ends([&] { edit_player_stats(t.app); });

  const char* names[16] = {"Hands",       "Staff",     "Dagger",     "Sling",       "Mace",    "Axe",
                           "Sword",       "Bow",       "Crossbow",   "Flaming Oil", "Halberd", "Magic Axe",
                           "Magic Sword", "Magic Bow", "Magic Wand", "Mystic Sword"};
  // The frame spans columns 21 to 59: two border cells and 37 inner cells, which start at column
  // 22. The escapes are the double-line box characters of code page 437.
  const std::string across(37, '\xcd');
  EXPECT_EQ(t.text(7, 21, 39), "\xc9" + across + "\xbb");
  // The hint is placed over the line at columns 34 to 46, which leaves 12 line cells on each side
  // of its 13 characters.
  EXPECT_EQ(t.text(18, 21, 39), "\xc8" + canvas(22, 37, {{22, across}, {34, " Hit any key "}}) + "\xbc");
  EXPECT_EQ(t.text(8, 21, 39), "\xba" + std::string(37, ' ') + "\xba");
  // Row i + 9 pairs item i with item i + 8: the first row holds 0 and 8, the last 7 and 15. `%2d`
  // keeps the one-digit and two-digit numbers of the right column aligned.
  for (int i = 0; i < 8; ++i) {
    char right[32];
    std::snprintf(right, sizeof right, "%2d. %s", i + 8, names[i + 8]);
    const std::string inner = canvas(22, 37, {{23, std::to_string(i) + ". " + names[i]}, {40, right}});
    EXPECT_EQ(t.text(i + 9, 21, 39), "\xba" + inner + "\xba") << "row " << i + 9;
  }
  EXPECT_EQ(t.text(17, 21, 39), "\xba" + std::string(37, ' ') + "\xba");
  for (int row = 7; row <= 18; ++row) EXPECT_TRUE(t.colours(row, 21, 39, 14, 6)) << "row " << row;
  EXPECT_TRUE(t.colours(10, 20, 1, 14, 1));  // the sheet beside the box stays
  EXPECT_TRUE(t.backend.tones().empty());
}

struct BoxCase {
  const char* what;
  int field;
  // Screen columns: `left` and `right` are the frame's own border cells, `list_column` is where
  // the item numbers start.
  int left, right, list_column;
  const char* first_line;
  const char* last_line;
};
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.what; }

class NarrowOptionBox : public ::testing::TestWithParam<BoxCase> {};

// The narrow boxes use the same rows as the weapon box: frame on 7 and 18, items 0 to 7 on rows 9
// to 16. The codes 201, 187, 200, 188 and 186 are the weapon box's frame characters in decimal.
TEST_P(NarrowOptionBox, FramesItsEightNames) {
  const BoxCase& c = GetParam();
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, c.field);
  t.backend.press(keys::tab);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.cell(7, c.left).code, 201);
  EXPECT_EQ(t.cell(7, c.right).code, 187);
  EXPECT_EQ(t.cell(18, c.left).code, 200);
  EXPECT_EQ(t.cell(18, c.right).code, 188);
  EXPECT_EQ(t.cell(12, c.left).code, 186);
  EXPECT_EQ(t.cell(12, c.right).code, 186);
  EXPECT_EQ(t.text(9, c.list_column, static_cast<int>(std::strlen(c.first_line))), c.first_line);
  EXPECT_EQ(t.text(16, c.list_column, static_cast<int>(std::strlen(c.last_line))), c.last_line);
  // All the boxes are centred on column 40, so the hint keeps its place. In the Type box, whose
  // inside is columns 33 to 47, that leaves a single line cell on either side.
  EXPECT_EQ(t.text(18, 34, 13), " Hit any key ");
  EXPECT_EQ(t.cell(16, c.left - 1).code, ' ');  // nothing drawn outside
  EXPECT_TRUE(t.colours(7, c.left, c.right - c.left + 1, 14, 6));
  EXPECT_TRUE(t.colours(15, c.left, c.right - c.left + 1, 14, 6));
}

INSTANTIATE_TEST_SUITE_P(Cases, NarrowOptionBox,
                         ::testing::Values(BoxCase{"Armour", kArmourField, 30, 50, 32, "0. Skin", "7. Mystic Robe"},
                                           BoxCase{"Type", kTypeField, 32, 48, 34, "0. Mage", "7. Shepherd"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(OptionBox, AnyKeyRedrawsTheSheetAndAsksAgainWithTheStoredValue) {
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, kWeaponField);
  // Up only closes the box here. If it also reached the field, the editor would leave the weapon
  // prompt checked below.
  t.backend.press(keys::tab).press(keys::up);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.text(15, 1, 27), "Enter player Weapon (0-15) ");
  EXPECT_EQ(t.text(16, 1, 4), ">15 ");
  // This was the box's top left corner. The hit points text ends at column 19, so a redrawn sheet
  // has a blank here.
  EXPECT_EQ(t.cell(7, 21).code, ' ');
  EXPECT_EQ(t.text(7, 1, 19), "Hit Points:     123");
  EXPECT_EQ(t.text(24, 1, 13), "Use ENTER key");
  EXPECT_EQ(t.party.image.players[kSample].weapon.get(), 15);
  EXPECT_TRUE(t.backend.tones().empty());
}

// A paste closes the box as one key; its text goes nowhere.
TEST(OptionBox, PasteClosesTheBoxAsOneKey) {
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, kWeaponField);
  // Had the pasted text reached the field, 7 and its carriage return could have replaced the
  // stored 15; the checks below want 15 and the weapon prompt still open.
  t.backend.press(keys::tab).paste("7\r");
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(t.text(15, 1, 27), "Enter player Weapon (0-15) ");
  EXPECT_EQ(t.text(16, 1, 4), ">15 ");
  EXPECT_EQ(t.cell(7, 21).code, ' ');
  EXPECT_EQ(t.party.image.players[kSample].weapon.get(), 15);
  EXPECT_TRUE(t.backend.tones().empty());
}

// The wait takes one key whole (both bytes of the arrow) and discards
// nothing: the 7 typed ahead reaches the weapon field.
TEST(OptionBox, WaitLeavesKeysTypedAheadForThePrompt) {
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, kWeaponField);
  t.backend.press(keys::tab).press(keys::down).press_ahead(Key::ch('7')).press(keys::enter);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  // If the wait had swallowed the 7 along with the arrow, Enter would have accepted the stored 15
  // again. Item 7 is Bow, which the redrawn sheet must name.
  EXPECT_EQ(t.party.image.players[kSample].weapon.get(), 7);
  EXPECT_EQ(t.text(8, 41, 27), "Weapon:       Bow          ");
  EXPECT_TRUE(t.backend.tones().empty());
}

}  // namespace
}  // namespace varnethil
