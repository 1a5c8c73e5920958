/*
 * Checks the table of screens from three sides: the key presses worked out for a screen's name,
 * the links between its rows, and the pictures the README points to. The first test compares
 * against key lists written out by hand. The other two walk screen_list and gather names in sets;
 * the order of the rows matters only to the one that follows from.
 */
#include "shell/screen_list.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace varnethil {
namespace {

using Keys = std::vector<std::string>;

TEST(ScreenList, KeysToAScreenFollowItsRowAndTheMenuOrder) {
  const struct {
    const char* name;
    Keys keys;
  } cases[] = {
      {"menu", {}},
      {"player_selection", {"Enter"}},
      {"armour", {"Down", "Enter"}},
      {"other_items", {"Down", "Down", "Down", "Down", "Down", "Down", "Enter"}},
      {"player_sheet", {"Enter", "1", "Enter"}},
      {"armour_box",
       {"Enter", "1", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
        "Enter", "Tab"}},
      // A change stored first, back at the menu, then down to the last entry.
      {"save_question",
       {"Down", "Down", "Enter", "Enter", "Esc", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"}},
  };
  for (const auto& c : cases) EXPECT_EQ(keys_to_screen(c.name), c.keys) << c.name;
  // An unknown name has to throw, because an empty key list is already the right answer for
  // "menu".
  EXPECT_THROW(keys_to_screen("no_such_screen"), std::invalid_argument);
}

TEST(ScreenList, NamesAreUniqueAndEveryFromNamesAnEarlierRow) {
  std::set<std::string> seen;
  for (const ScreenRow& row : screen_list) {
    // A row without a from has nothing to follow. The row's own name is inserted only after this
    // check, so a row leading from itself or from a later row fails.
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
  const std::regex picture(R"(docs/screens/([A-Za-z0-9_]+)\.svg)");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), picture); it != std::sregex_iterator(); ++it)
    shown.insert((*it)[1]);
  std::set<std::string> listed;
  for (const ScreenRow& row : screen_list) listed.insert(row.name);
  // Comparing whole sets catches a listed screen without a picture as well as a picture of no
  // listed screen; a picture shown twice counts once.
  EXPECT_EQ(shown, listed);
}

}  // namespace
}  // namespace varnethil
