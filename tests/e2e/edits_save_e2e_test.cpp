// Edits made with real keys under tmux, saved with "Quit & Save": party.sav
// must then be the generated fixture with exactly those edits, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "e2e/editing_case.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {
namespace {

class EditsSaved : public EditingCase {
 protected:
  // Saves with Enter at the question and compares the file with `expected`.
  void save_and_compare(const PartyImage& expected) {
    ASSERT_TRUE(quit_and_save_with_enter());
    ASSERT_TRUE(exited_with(0));
    expect_terminal_given_back();
    EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
  }

  // Down through the cells of one column of a screen, from `first_row` to
  // `last_row`, the field always at `column`.
  bool down_through(int first_row, int last_row, int column) {
    for (int row = first_row; row <= last_row; ++row)
      if (!press(
              {"Down"}, [&] { return cursor_at(row, column); }, "the field at row " + std::to_string(row)))
        return false;
    return true;
  }
};

TEST_F(EditsSaved, WeaponCountsAndSupplies) {
  ASSERT_NO_FATAL_FAILURE(start());
  PartyImage expected = fixture;

  ASSERT_TRUE(open_menu_entry(
      "weapons", [&] { return cursor_at(5, 15) && session.row_text(13) == "Enter amount for each item (0-99)"; }));
  ASSERT_TRUE(type_into_field("5", 5, 15));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(6, 15); }, "the second weapon"));
  expected.weapon_counts[0].set(5);
  ASSERT_TRUE(press(
      {"Up"}, [&] { return cursor_at(5, 15); }, "the first weapon again"));
  // Previous from the first weapon is the last one, at the foot of the right column.
  ASSERT_TRUE(press(
      {"Up"}, [&] { return cursor_at(12, 54); }, "the last weapon"));
  ASSERT_TRUE(type_into_field("42", 12, 54));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(5, 15) && cells(12, 54, 2) == "42"; }, "back to the first"));
  expected.weapon_counts[15].set(42);
  ASSERT_TRUE(escape_to_menu());

  ASSERT_TRUE(
      open_menu_entry("other_items", [&] { return cursor_at(5, 10) && session.row_text(5).starts_with("Food    :"); }));
  ASSERT_TRUE(press(
      {"Down"}, [&] { return cursor_at(6, 10); }, "the gold field"));
  ASSERT_TRUE(type_into_field("10000", 6, 10));  // above 9999: refused, the stored gold stays
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(7, 10); }, "the torches after refused gold"));
  ASSERT_TRUE(type_into_field("7", 7, 10));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(8, 10); }, "the gems"));
  expected.torches.set(7);
  ASSERT_TRUE(down_through(9, 11, 10));
  ASSERT_TRUE(type_into_field("1a2b", 11, 10));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(5, 10) && cells(11, 10, 4) == "1A2B"; }, "the food after the location"));
  expected.location_x = 0x1A;
  expected.location_y = 0x2B;
  ASSERT_TRUE(escape_to_menu());

  save_and_compare(expected);
}

TEST_F(EditsSaved, PlayerNameKeepsTheFieldsBlanksAndStatsAreStored) {
  ASSERT_NO_FATAL_FAILURE(start());
  PartyImage expected = fixture;
  const auto prompt_shown = [&](const char* prompt) {
    return [&, prompt] { return session.row_text(15) == prompt && cursor_at(16, 2); };
  };

  ASSERT_TRUE(open_menu_entry("player_selection",
                              [&] { return session.row_text(13) == "Select player to edit:0" && cursor_at(13, 23); }));
  ASSERT_TRUE(type_into_field("2", 13, 23));
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player name (15 chars)"), "the name prompt"));
  ASSERT_TRUE(type_into_field("Bob", 16, 2));
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player Hit Points (0-999)"), "the hit points prompt"));
  PlayerRecord& player = expected.players[1];
  std::memset(player.name, 0, sizeof player.name);
  std::memcpy(player.name, "Bob            ", 15);  // typed names fill the field with blanks; then the NUL
  ASSERT_TRUE(type_into_field("321", 16, 2));
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player MAX Hit Points (0-999)"), "the max HP prompt"));
  player.hit_points.set(321);
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player Experience (0-9999)"), "the experience prompt"));
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player Strength (0-99)"), "the strength prompt"));
  ASSERT_TRUE(type_into_field("77", 16, 2));
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player Dexterity (0-99)"), "the dexterity prompt"));
  player.strength.set(77);
  EXPECT_EQ(session.row_text(5), "Player name:  Bob");
  ASSERT_TRUE(escape_to_menu());

  save_and_compare(expected);
}

// Every value only a file brings (a weapon of 65535, an unknown sex byte, a
// health byte no letter stands for...) is walked past with Enter and kept;
// the Enters still count as changes, so the save question is asked.
TEST_F(EditsSaved, EnterWalksPastEveryOddPlayerValueAndKeepsItsBytes) {
  PartyOptions all_odd;
  all_odd.counts_over_99 = all_odd.gold_over_9999 = all_odd.virtues_over_999 = true;
  all_odd.outside_tables = all_odd.odd_sex = all_odd.odd_health = true;
  all_odd.name_without_nul = all_odd.name_with_control_bytes = true;
  fixture = make_party_image(all_odd);
  ASSERT_EQ(fixture.players[0].weapon.get(), 65535);
  ASSERT_EQ(fixture.players[0].health, 'X');
  ASSERT_NO_FATAL_FAILURE(start());
  const auto prompt_shown = [&](const char* prompt) {
    return [&, prompt] { return session.row_text(15) == prompt && cursor_at(16, 2); };
  };

  ASSERT_TRUE(open_menu_entry("player_selection",
                              [&] { return session.row_text(13) == "Select player to edit:0" && cursor_at(13, 23); }));
  ASSERT_TRUE(type_into_field("1", 13, 23));
  const char* const prompts[] = {
      "Enter player name (15 chars)",     "Enter player Hit Points (0-999)", "Enter player MAX Hit Points (0-999)",
      "Enter player Experience (0-9999)", "Enter player Strength (0-99)",    "Enter player Dexterity (0-99)",
      "Enter player Intelligence (0-99)", "Enter player Magic (0-999)",      "Enter player Unknown (0-65535)",
      "Enter player Weapon (0-15)",       "Enter player Armour (0-7)",       "Enter player Sex (M/F)",
      "Enter player Type (0-7)",          "Enter player Health (G/D/S/P)",   "Enter player name (15 chars)",
  };
  for (const char* prompt : prompts) ASSERT_TRUE(press({"Enter"}, prompt_shown(prompt), prompt));
  EXPECT_EQ(session.row_text(8).substr(40), "Weapon:       ?");
  ASSERT_TRUE(escape_to_menu());

  // Asked: quit_and_save_with_enter waits for the question.
  save_and_compare(fixture);
}

TEST_F(EditsSaved, QuestBitsAndVirtueLeaveTheUnnamedBitsAlone) {
  // The generated party has the Horn; it starts without it here so "Y" sets it.
  fixture.quest_items.set(static_cast<std::uint16_t>(fixture.quest_items.get() & ~0x0100));
  ASSERT_NE(fixture.quest_items.get() & 0xFC02, 0);  // bits no cell names are set, to see them kept
  ASSERT_EQ(fixture.stones & 0x02, 0);
  ASSERT_NE(fixture.quest_items.get() & 0x0001, 0);
  ASSERT_NO_FATAL_FAILURE(start());
  PartyImage expected = fixture;

  ASSERT_TRUE(open_menu_entry(
      "quest_items", [&] { return cursor_at(5, 25) && session.row_text(23) == "Virtues: 0=Avatar 1-127 good->bad"; }));
  ASSERT_TRUE(type_into_field("99", 5, 25));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(6, 25); }, "the second virtue"));
  expected.virtues[0].set(99);
  ASSERT_TRUE(down_through(7, 21, 25));  // the rest of the left column, down to "Moves Made"
  ASSERT_TRUE(press(
      {"Down"}, [&] { return cursor_at(5, 58); }, "the first stone"));
  ASSERT_TRUE(press(
      {"Down"}, [&] { return cursor_at(6, 58); }, "the second stone"));
  ASSERT_TRUE(type_into_field("y", 6, 58));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(7, 58) && cells(6, 58, 1) == "Y"; }, "the second stone set"));
  expected.stones |= 0x02;
  ASSERT_TRUE(down_through(8, 13, 58));  // to "Skull of Mondain", bit 0
  ASSERT_TRUE(type_into_field("n", 13, 58));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(14, 58) && cells(13, 58, 1) == "N"; }, "the skull cleared"));
  ASSERT_TRUE(down_through(15, 20, 58));  // to "Horn", bit 8
  EXPECT_EQ(cells(20, 58, 1), "N");
  ASSERT_TRUE(type_into_field("Y", 20, 58));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(21, 58) && cells(20, 58, 1) == "Y"; }, "the horn set"));
  expected.quest_items.set(static_cast<std::uint16_t>((expected.quest_items.get() & ~0x0001) | 0x0100));
  ASSERT_TRUE(escape_to_menu());

  save_and_compare(expected);
}

}  // namespace
}  // namespace varnethil::e2e
