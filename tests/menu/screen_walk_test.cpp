/*
 * Checks the walk through the screens: that the keys listed for a row lead from the menu to its
 * screen, that menu entries and rows match, and that the README shows the same set of pictures. It
 * also covers the notation those keys are written in, and the agreement between the menu's order
 * and the field table's. Tests that drive the menu build a fresh app per row, so no screen or edit
 * carries over.
 */
#include "tools/screen_walk/screen_walk.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "support/test_app.h"
#include "tools/screen_walk/key_words.h"

namespace varnethil {
namespace {

using testing::TestApp;

TEST(ScreenWalk, EveryRowsKeysReachItsScreenFromTheMenu) {
  for (const WalkRow& row : walk_rows) {
    SCOPED_TRACE(row.name);
    TestApp t;
    for (const std::string& word : keys_to_screen(row.name)) {
      const std::optional<Key> key = key_named(word);
      ASSERT_TRUE(key.has_value()) << word;
      t.backend.press(*key);
    }
    // The keys are all queued before the menu runs, so the screen read below is the one left once
    // they are used up.
    t.run_until_script_ends([&] { main_menu(t.app); });
    std::string screen;
    for (int r = 1; r <= kScreenRows; ++r) screen += t.row(r) + "\n";
    EXPECT_NE(screen.find(row.shown), std::string::npos) << screen;
  }
}

TEST(ScreenWalk, EveryMenuEntryOpensOneWalkedScreen) {
  for (std::size_t i = 0; i < menu_entries.size(); ++i) {
    std::vector<std::string> opened;
    for (const WalkRow& row : walk_rows)
      if (row.opened_by == menu_entries[i].open) opened.push_back(row.name);
    // Stops the test here on no match, since opened[0] is read next; two matches would leave the
    // entry's screen ambiguous.
    ASSERT_EQ(opened.size(), 1u) << menu_entries[i].text;
    EXPECT_EQ(menu_position(opened[0]), static_cast<int>(i)) << opened[0];
  }
  EXPECT_EQ(menu_position("menu"), -1);
  EXPECT_EQ(menu_position("player_sheet"), -1);
  EXPECT_EQ(menu_position("no_such_screen"), -1);
  EXPECT_THROW(keys_to_screen("no_such_screen"), std::invalid_argument);
}

TEST(ScreenWalk, NamesAreUniqueAndEveryFromNamesAnEarlierRow) {
  std::set<std::string> seen;
  for (const WalkRow& row : walk_rows) {
    // The row's own name is inserted only afterwards, so it cannot serve as its own origin.
    if (row.from) {
      EXPECT_TRUE(seen.count(row.from)) << row.name << " from " << row.from;
    }
    EXPECT_TRUE(seen.insert(row.name).second) << row.name;
  }
}

TEST(KeyWords, CountedWordsAreWrittenOutAndOddCountsRefused) {
  // "Enter" and "Enter*3" make four presses. "**2" is the word "*" pressed twice, and the "*"
  // standing alone is one more. Tabs and repeated blanks only separate words.
  EXPECT_EQ(key_presses("  1 Enter\tEnter*3 **2 * "),
            (std::vector<std::string>{"1", "Enter", "Enter", "Enter", "Enter", "*", "*", "*"}));
  // A count of zero is accepted and drops the word, unlike the missing, malformed or negative
  // counts below.
  EXPECT_EQ(key_presses("Tab*0 Esc"), std::vector<std::string>{"Esc"});
  EXPECT_TRUE(key_presses("").empty());
  for (const char* odd : {"Enter*", "Enter*x", "Enter*2x", "Enter*-1"})
    EXPECT_THROW(key_presses(odd), std::invalid_argument) << odd;
}

// The field table's screens come in the menu's order, and each entry's
// screen has its fields.
TEST(MenuEntries, TheEntriesFieldsFollowTheFieldTablesOrder) {
  std::vector<FieldScreen> in_menu;
  for (const MenuEntry& entry : menu_entries)
    if (entry.fields) {
      EXPECT_FALSE(screen_fields(*entry.fields).empty()) << entry.text;
      in_menu.push_back(*entry.fields);
    }
  std::vector<FieldScreen> in_table;
  // A run of fields on one screen adds it once. A screen whose fields were split into two runs
  // would be added twice, and the comparison would fail.
  for (const Field& field : field_rows)
    if (in_table.empty() || in_table.back() != field.screen) in_table.push_back(field.screen);
  EXPECT_EQ(in_menu, in_table);
}

TEST(ScreenWalk, TheReadmeShowsEveryPictureAndNoOther) {
  std::ifstream file(VARNETHIL_README);
  ASSERT_TRUE(file) << VARNETHIL_README;
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  std::set<std::string> shown;
  const std::string folder = "docs/screens/", extension = ".svg";
  for (std::size_t at = readme.find(folder); at != std::string::npos; at = readme.find(folder, at)) {
    at += folder.size();
    const std::size_t end = readme.find(extension, at);
    ASSERT_NE(end, std::string::npos) << readme.substr(at, 40);
    shown.insert(readme.substr(at, end - at));
  }
  // Both sides are sets, so a picture shown twice in the README counts once, and the order there
  // does not matter.
  std::set<std::string> listed;
  for (const WalkRow& row : walk_rows) listed.insert(row.name);
  EXPECT_EQ(shown, listed);
}

}  // namespace
}  // namespace varnethil
