#include "menu/main_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/test_app.h"
#include "tools/screen_walk/key_words.h"
#include "tools/screen_walk/screen_walk.h"

namespace varnethil {
namespace {

using testing::TestApp;

TEST(MainMenu, DownMovesHighlightAndTypedAheadKeysAreDiscarded) {
  TestApp t;
  t.backend.press(keys::down).press_ahead(keys::down).press_ahead(keys::down);
  t.run_until_script_ends([&] { main_menu(t.app); });
  // Only one Down acted: "Edit Armour" highlighted, "Edit Player Stats" not.
  EXPECT_EQ(t.text(8, 35, 11), "Edit Armour");
  EXPECT_TRUE(t.colours(8, 35, 11, 14, 6));
  EXPECT_TRUE(t.colours(7, 32, 17, 14, 1));
  EXPECT_TRUE(t.colours(9, 34, 12, 14, 1));
  EXPECT_TRUE(t.backend.tones().empty());
}

// The entries as the menu must show them, from row 7 down.
constexpr struct {
  const char* text;
  int column;
} kShownEntries[] = {
    {"Edit Player Stats", 32}, {"Edit Armour", 35},   {"Edit Weapons", 34},
    {"Edit Spells", 35},       {"Edit Reagents", 34}, {"Edit Avatar Quest Items", 29},
    {"Edit Other Items", 32},  {"Quit & Save", 35},
};

TEST(MainMenu, HasTheEightEntries) {
  ASSERT_EQ(menu_entries.size(), std::size(kShownEntries));
  for (std::size_t i = 0; i < menu_entries.size(); ++i) EXPECT_STREQ(menu_entries[i].text, kShownEntries[i].text);
}

// Each entry in its own row and column; gives the highlighted one (-1 when
// none or more than one is in value colours).
int highlighted_entry(const TestApp& t) {
  int found = -1;
  for (int i = 0; i < static_cast<int>(std::size(kShownEntries)); ++i) {
    const int length = static_cast<int>(std::strlen(kShownEntries[i].text));
    const int column = kShownEntries[i].column;
    EXPECT_EQ(t.text(i + 7, column, length), kShownEntries[i].text);
    // Only the text's own cells are coloured.
    EXPECT_EQ(t.cell(i + 7, column - 1), (Cell{' ', 14, 1}));
    EXPECT_EQ(t.cell(i + 7, column + length), (Cell{' ', 14, 1}));
    if (t.colours(i + 7, column, length, 14, 6)) {
      if (found != -1) return -1;
      found = i;
    } else {
      EXPECT_TRUE(t.colours(i + 7, column, length, 14, 1)) << kShownEntries[i].text;
    }
  }
  return found;
}

TEST(MainMenu, KeysMoveWrapOrJumpAndOnlyExtendedOnesThatMeanNothingSound) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int highlight;
    int alert_tones;
  };
  const Case cases[] = {
      {"nothing pressed", {}, 0, 0},
      {"Up wraps from the first to the last", {keys::up}, 7, 0},
      {"Left is Up", {keys::left}, 7, 0},
      {"Down wraps from the last to the first", {keys::end, keys::down}, 0, 0},
      {"Right is Down", {keys::end, keys::right}, 0, 0},
      {"Down and Right move one each", {keys::down, keys::right, keys::down}, 3, 0},
      {"Up moves back", {keys::end, keys::up, keys::left}, 5, 0},
      {"End jumps to the last", {keys::down, keys::end}, 7, 0},
      {"Home jumps to the first", {keys::end, keys::up, keys::home}, 0, 0},
      {"Home on the first changes nothing, silently", {keys::home}, 0, 0},
      {"End on the last changes nothing, silently", {keys::end, keys::end}, 7, 0},
      {"PgUp, PgDn, F1, Delete, Insert, F11 sound",
       {keys::down, keys::page_up, keys::page_down, keys::f1, keys::del, keys::insert, keys::f11},
       1,
       6},
      {"ordinary keys do nothing",
       {keys::down, keys::esc, Key::ch(' '), Key::ch('q'), Key::ch('7'), keys::tab, keys::backspace, Key::ch('\n')},
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    for (const Key& key : c.keys) t.backend.press(key);
    t.run_until_script_ends([&] { main_menu(t.app); });
    EXPECT_EQ(highlighted_entry(t), c.highlight);
    EXPECT_EQ(t.text(23, 1, 38), "Use arrow keys to scroll through menu ");
    EXPECT_EQ(t.text(24, 1, 20), "Hit ENTER to select ");
    EXPECT_TRUE(t.colours(23, 1, 37, 14, 1));
    EXPECT_TRUE(t.colours(24, 1, 19, 14, 1));
    EXPECT_FALSE(t.screen.model().cursor_visible());
    ASSERT_EQ(static_cast<int>(t.backend.tones().size()), c.alert_tones);
    for (const RecordedTone& tone : t.backend.tones()) {
      EXPECT_NEAR(tone.frequency_hz, 1193180.0 / 238, 0.01);
      EXPECT_EQ(tone.duration_ms, 200);
    }
  }
}

TEST(MainMenu, AScreenLeftBringsBackAFreshMenuOnTheFirstEntry) {
  TestApp t;
  // Open "Edit Weapons", leave it with Esc, and look at the menu again.
  for (const std::string& word : keys_to_screen("weapons")) t.backend.press(*key_named(word));
  t.backend.press(keys::esc);
  t.run_until_script_ends([&] { main_menu(t.app); });
  EXPECT_EQ(highlighted_entry(t), 0);
  EXPECT_FALSE(t.screen.model().cursor_visible());
  EXPECT_EQ(t.text(1, 1, 13), "Current Date:");
  // The weapon counts are gone: only the menu below the header.
  for (int row = 5; row <= 25; ++row) {
    if (row >= 7 && row <= 14) continue;
    if (row == 23 || row == 24) continue;
    EXPECT_EQ(t.text(row, 1, 80), std::string(80, ' ')) << row;
  }
}

TEST(MainMenu, EnterShowsTheCursorAndOpensTheHighlightedScreen) {
  TestApp t;
  t.backend.press(keys::end).press(keys::up).press(keys::up).press(keys::enter);
  // "Edit Avatar Quest Items" waits for its first key.
  t.run_until_script_ends([&] { main_menu(t.app); });
  EXPECT_TRUE(t.screen.model().cursor_visible());
  EXPECT_EQ(t.text(1, 1, 13), "Current Date:");
  EXPECT_EQ(t.text(12, 29, 23).find("Edit Avatar Quest Items"), std::string::npos) << "menu no longer shown";
}

}  // namespace
}  // namespace varnethil

namespace varnethil {
namespace {

// A paste in the menu is one ordinary key: silent, moving nothing, and the
// keys waiting behind it are dropped.
TEST(MainMenu, PasteIsOneSilentKey) {
  TestApp t;
  t.backend.press(keys::down).paste("\x1b[B\r").press_ahead(keys::down).press(keys::down);
  t.run_until_script_ends([&] { main_menu(t.app); });
  EXPECT_EQ(highlighted_entry(t), 2);
  EXPECT_TRUE(t.backend.tones().empty());
}

}  // namespace
}  // namespace varnethil
