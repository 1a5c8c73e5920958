/*
 * Ties the table of screens to the running menu, to the menu's own entries and to the pictures in
 * the README. The first test presses each row's keys in a fresh app and looks for the row's text
 * on the drawn screen. The others compare names and order without drawing anything.
 */
#include "menu/screen_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/headless/key_words.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

TEST(ScreenList, EveryRowsKeysReachItsScreenFromTheMenu) {
  for (const ScreenRow& row : screen_list) {
    SCOPED_TRACE(row.name);
    TestApp t;
    for (const std::string& word : keys_to_screen(row.name)) {
      const std::optional<Key> key = key_named(word);
      ASSERT_TRUE(key.has_value()) << word;
      t.backend.press(*key);
    }
    t.run_until_script_ends([&] { main_menu(t.app); });
    std::string screen;
    // The line break after each row means a text without one of its own must lie within a single
    // row to be found.
    for (int r = 1; r <= kScreenRows; ++r) screen += t.row(r) + "\n";
    EXPECT_NE(screen.find(row.shown), std::string::npos) << screen;
  }
}

TEST(ScreenList, MenuEntriesAreTheRowsEntriesInOrder) {
  std::vector<std::string> from_rows;
  for (const ScreenRow& row : screen_list)
    if (row.entry.text) {
      // The count so far is the position due: the first row with an entry must be at 0, the next
      // at 1. Rows without an entry do not advance it.
      EXPECT_EQ(menu_position(row.name), static_cast<int>(from_rows.size())) << row.name;
      from_rows.push_back(row.entry.text);
    }
  std::vector<std::string> shown;
  for (const MenuEntry& entry : menu_entries) shown.push_back(entry.text);
  EXPECT_EQ(shown, from_rows);
  EXPECT_EQ(menu_position("player_sheet"), -1);
  EXPECT_THROW(keys_to_screen("no_such_screen"), std::invalid_argument);
}

TEST(ScreenList, NamesAreUniqueAndEveryFromNamesAnEarlierRow) {
  std::set<std::string> seen;
  for (const ScreenRow& row : screen_list) {
    // Looked up before the row's own name goes in, so a row that names itself as its origin fails
    // too.
    if (row.from) {
      EXPECT_TRUE(seen.count(row.from)) << row.name << " from " << row.from;
    }
    EXPECT_TRUE(seen.insert(row.name).second) << row.name;
  }
}

TEST(ScreenList, TheReadmeShowsEveryPictureAndNoOther) {
  std::ifstream file(VARNETHIL_README);
  ASSERT_TRUE(file) << VARNETHIL_README;
  std::ostringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  std::set<std::string> shown;
  const std::string folder = "docs/screens/", extension = ".svg";
  for (std::size_t at = readme.find(folder); at != std::string::npos; at = readme.find(folder, at)) {
    // Moving past the folder lets the next search go on from here; "docs/screens/menu.svg" adds
    // "menu".
    at += folder.size();
    const std::size_t end = readme.find(extension, at);
    ASSERT_NE(end, std::string::npos) << readme.substr(at, 40);
    shown.insert(readme.substr(at, end - at));
  }
  std::set<std::string> listed;
  for (const ScreenRow& row : screen_list) listed.insert(row.name);
  EXPECT_EQ(shown, listed);
}

}  // namespace
}  // namespace varnethil
