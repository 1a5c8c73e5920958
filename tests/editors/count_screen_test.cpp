#include "editors/editors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "party/name_tables.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// Each screen by its editor and its counts in the image. Where each count
// stands is read back from the screen as drawn, never copied from the code.
struct ScreenCase {
  const char* label;
  void (*edit)(App&);
  LittleEndian16* (*counts)(PartyImage&);
  const NameTable* names;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.label; }

const ScreenCase kScreens[] = {
    {"armour", edit_armour, [](PartyImage& p) { return p.armour_counts; }, &armour_names},
    {"weapons", edit_weapons, [](PartyImage& p) { return p.weapon_counts; }, &weapon_names},
    {"spells", edit_spells, [](PartyImage& p) { return p.spell_counts; }, &spell_names},
    {"reagents", edit_reagents, [](PartyImage& p) { return p.reagent_counts; }, &reagent_names},
};

const ScreenCase& screen_named(const std::string& label) {
  for (const ScreenCase& s : kScreens)
    if (label == s.label) return s;
  throw std::logic_error("no screen " + label);
}

std::string padded(const std::string& text, int width) {
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

// One item as the screen shows it: the label "NAME   :" from `label_column`
// and the count right after the colon.
struct DrawnItem {
  int row = 0;
  int label_column = 0;
  int colon_column = 0;
  int count_column() const { return colon_column + 1; }
};

// Every place the screen shows `name` as a label: at a row's start or after
// two blanks (so "Axe" is not found in "Magic Axe"), then only blanks up to
// a colon.
std::vector<DrawnItem> labels_named(const TestApp& t, const std::string& name) {
  std::vector<DrawnItem> found;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string text = t.row(row);
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      if (at != 0 && (at < 2 || text.compare(at - 2, 2, "  ") != 0)) continue;
      const std::size_t colon = text.find_first_not_of(' ', at + name.size());
      if (colon == std::string::npos || text[colon] != ':') continue;
      found.push_back({row, static_cast<int>(at) + 1, static_cast<int>(colon) + 1});
    }
  }
  return found;
}

// The screen's items as drawn, in the order of its name table.
std::vector<DrawnItem> drawn_items(const TestApp& t, const ScreenCase& s) {
  std::vector<DrawnItem> items;
  for (std::uint32_t i = 0; i < s.names->entries; ++i) {
    const std::vector<DrawnItem> found = labels_named(t, s.names->name(i));
    EXPECT_EQ(found.size(), 1u) << s.names->name(i);
    items.push_back(found.empty() ? DrawnItem{} : found.front());
  }
  return items;
}

// The layout of a screen as it is first drawn.
std::vector<DrawnItem> layout_of(const ScreenCase& s) {
  TestApp t;
  t.backend.press(keys::esc);
  s.edit(t.app);
  return drawn_items(t, s);
}

// The item whose field was open when the script ended: the field editor
// leaves the place at the field's first position while it waits.
int open_item(const TestApp& t, const ScreenCase& s) {
  const std::vector<DrawnItem> items = layout_of(s);
  for (std::size_t item = 0; item < items.size(); ++item)
    if (t.screen.model().row() == items[item].row && t.screen.model().column() == items[item].count_column())
      return static_cast<int>(item);
  return -1;
}

class CountScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// The names run down the left column from row 5, then down the right one;
// the labels of a screen are one width, so its colons line up, and each
// count stands right after its colon.
TEST_P(CountScreenTest, LabelsInAlignedColumnsEachCountAfterItsColonThenPromptAndHelp) {
  const ScreenCase& s = GetParam();
  TestApp t;
  const int items = static_cast<int>(s.names->entries);
  for (int i = 0; i < items; ++i) s.counts(t.party.image)[i].set(static_cast<std::uint16_t>(i == 0 ? 5 : 10 + i));
  t.backend.press(keys::esc);
  s.edit(t.app);

  const std::vector<DrawnItem> drawn = drawn_items(t, s);
  std::set<int> label_columns;
  int last_row = 0, in_left_column = 0;
  for (int item = 0; item < items; ++item) {
    SCOPED_TRACE(s.names->name(static_cast<std::uint32_t>(item)));
    const DrawnItem& d = drawn[static_cast<std::size_t>(item)];
    const bool new_column = item == 0 || d.label_column != drawn[static_cast<std::size_t>(item) - 1].label_column;
    if (new_column) {
      EXPECT_EQ(d.row, 5);
      if (item > 0) {
        EXPECT_GT(d.label_column, drawn[static_cast<std::size_t>(item) - 1].count_column() + 2);
      }
    } else {
      EXPECT_EQ(d.row, drawn[static_cast<std::size_t>(item) - 1].row + 1);
    }
    label_columns.insert(d.label_column);
    if (d.label_column == drawn[0].label_column) ++in_left_column;
    EXPECT_EQ(d.colon_column - d.label_column, drawn[0].colon_column - drawn[0].label_column);
    EXPECT_TRUE(t.colours(d.row, d.label_column, d.colon_column - d.label_column + 1, 14, 1));
    last_row = std::max(last_row, d.row);
    if (item == 0) continue;
    EXPECT_EQ(t.text(d.row, d.count_column(), 2), std::to_string(10 + item));
    EXPECT_TRUE(t.colours(d.row, d.count_column(), 2, 14, 6));
  }
  EXPECT_LE(label_columns.size(), 2u);
  EXPECT_GE(in_left_column, items - in_left_column);
  // The first count is the open field, left-aligned in edit colours, with
  // the cursor on its first position.
  EXPECT_EQ(t.text(5, drawn[0].count_column(), 2), "5 ");
  EXPECT_TRUE(t.colours(5, drawn[0].count_column(), 2, 15, 6));
  EXPECT_EQ(open_item(t, s), 0);
  EXPECT_TRUE(t.screen.model().cursor_visible());

  // The prompt below the counts, the help line at the foot; blank between.
  int prompt_row = 0;
  for (int row = last_row + 1; row < 24; ++row)
    if (t.row(row) == padded("Enter amount for each item (0-99)", 80)) prompt_row = row;
  ASSERT_NE(prompt_row, 0) << "no prompt below the counts";
  EXPECT_TRUE(t.colours(prompt_row, 1, 80, 14, 1));
  EXPECT_EQ(t.row(24), padded("Use ENTER key to move around.  ESCape when done", 80));
  EXPECT_TRUE(t.colours(24, 1, 80, 14, 1));
  for (int row = last_row + 1; row <= 25; ++row) {
    if (row == prompt_row || row == 24) continue;
    EXPECT_EQ(t.row(row), std::string(80, ' ')) << "row " << row;
  }
  EXPECT_TRUE(t.backend.tones().empty());
}

TEST_P(CountScreenTest, AOneDigitCountShowsRightAlignedUnderTheHeader) {
  const ScreenCase& s = GetParam();
  TestApp t;
  const std::size_t last = s.names->entries - 1;
  s.counts(t.party.image)[last].set(5);
  t.backend.press(keys::esc);
  s.edit(t.app);
  const DrawnItem d = drawn_items(t, s)[last];
  EXPECT_EQ(t.text(d.row, d.count_column(), 2), " 5");
  EXPECT_TRUE(t.colours(d.row, d.count_column(), 2, 14, 6));
  EXPECT_EQ(t.text(1, 15, 8), "12/22/26");  // the header is part of the screen
}

TEST_P(CountScreenTest, EnterStoresRedrawsAndMovesOnWithLastWrappingToFirst) {
  const ScreenCase& s = GetParam();
  TestApp t;
  const std::size_t last = s.names->entries - 1;
  t.backend.press(keys::up).type("42").press(keys::enter).press(keys::esc);
  s.edit(t.app);
  EXPECT_EQ(s.counts(t.party.image)[last].get(), 42);
  EXPECT_TRUE(t.party.changes_made);
  const DrawnItem d = drawn_items(t, s)[last];
  EXPECT_EQ(t.text(d.row, d.count_column(), 2), "42");
  EXPECT_TRUE(t.colours(d.row, d.count_column(), 2, 14, 6));
  EXPECT_EQ(open_item(t, s), 0);
}

TEST_P(CountScreenTest, EditsLeaveEveryOtherByteOfTheImageAlone) {
  const ScreenCase& s = GetParam();
  TestApp t;
  std::uint8_t* bytes = t.party.image.data();
  for (std::size_t i = 0; i < kPartyFileSize; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::array<std::uint8_t, kPartyFileSize> before;
  std::memcpy(before.data(), bytes, kPartyFileSize);
  // Store into the first two items, walk the rest of the screen, leave.
  t.backend.type("5").press(keys::enter).type("6").press(keys::enter);
  for (std::size_t i = 0; i < s.names->entries; ++i) t.backend.press(keys::tab);
  t.backend.press(keys::up).press(keys::esc);
  s.edit(t.app);

  const std::size_t first = reinterpret_cast<std::uint8_t*>(s.counts(t.party.image)) - bytes;
  for (std::size_t i = 0; i < kPartyFileSize; ++i) {
    if (i >= first && i < first + 4) continue;
    EXPECT_EQ(bytes[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(s.counts(t.party.image)[0].get(), 5);
  EXPECT_EQ(s.counts(t.party.image)[1].get(), 6);
}

INSTANTIATE_TEST_SUITE_P(AllCountScreens, CountScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CountScreens, NextAndPreviousCycleThroughTheColumnsAndWrap) {
  struct Case {
    const char* screen;
    std::vector<Key> moves;
    int item;
  };
  using namespace keys;
  const Case cases[] = {
      {"spells", std::vector<Key>(12, down), 12},  // "Magic Misl", bottom of the left column
      {"spells", std::vector<Key>(13, down), 13},  // on to "Negate", top of the right column
      {"spells", std::vector<Key>(26, tab), 0},    // from "Z-down" back to "Awaken"
      {"spells", {up}, 25},                        // from "Awaken" back to "Z-down"
      {"spells", {page_down, page_down, page_up}, 1},
      {"spells", {shift_tab, shift_tab}, 24},
      {"weapons", std::vector<Key>(8, page_down), 8},
      {"weapons", {shift_tab}, 15},
      {"weapons", std::vector<Key>(16, down), 0},
      {"armour", {up}, 7},
      {"armour", std::vector<Key>(8, down), 0},
      {"reagents", {page_up}, 7},
      {"reagents", {shift_tab, tab}, 0},
  };
  for (const Case& c : cases) {
    const ScreenCase& s = screen_named(c.screen);
    SCOPED_TRACE(std::string(c.screen) + " -> " + std::to_string(c.item));
    TestApp t;
    for (const Key& k : c.moves) t.backend.press(k);
    t.backend.press(keys::esc);
    s.edit(t.app);
    EXPECT_EQ(open_item(t, s), c.item);
    const DrawnItem d = drawn_items(t, s)[static_cast<std::size_t>(c.item)];
    EXPECT_TRUE(t.colours(d.row, d.count_column(), 2, 15, 6));
    EXPECT_FALSE(t.party.changes_made);
  }
}

// What each key that ends an edit does on a screen of the one field cycle:
// "5" typed into the second weapon count, then the key.
TEST(FieldMove, EveryExitGivesItsMove) {
  enum class Seen { kStoredAndNext, kNext, kPrevious, kLeft, kSameAgain };
  struct Case {
    const char* name;
    Key key;
    Seen seen;
  };
  const Case cases[] = {
      {"Enter", keys::enter, Seen::kStoredAndNext},
      {"PgDn", keys::page_down, Seen::kNext},
      {"Tab", keys::tab, Seen::kNext},
      {"Down", keys::down, Seen::kNext},
      {"PgUp", keys::page_up, Seen::kPrevious},
      {"Shift+Tab", keys::shift_tab, Seen::kPrevious},
      {"Up", keys::up, Seen::kPrevious},
      {"Esc", keys::esc, Seen::kLeft},
      {"F11", keys::f11, Seen::kSameAgain},
      {"F12", keys::f12, Seen::kSameAgain},
      {"[", Key::ch('['), Seen::kSameAgain},
      {"]", Key::ch(']'), Seen::kSameAgain},
  };
  const ScreenCase& weapons = screen_named("weapons");
  for (const auto& [name, key, seen] : cases) {
    SCOPED_TRACE(name);
    TestApp t;
    t.party.image.weapon_counts[1].set(8);
    t.backend.press(keys::down).type("5").press(key);
    bool left = true;
    try {
      edit_weapons(t.app);
    } catch (const ScriptEnded&) {
      left = false;
    }
    EXPECT_EQ(left, seen == Seen::kLeft);
    EXPECT_EQ(t.party.image.weapon_counts[1].get(), seen == Seen::kStoredAndNext ? 5 : 8);
    EXPECT_EQ(t.party.changes_made, seen == Seen::kStoredAndNext);
    if (left) continue;
    const int opened = seen == Seen::kPrevious ? 0 : seen == Seen::kSameAgain ? 1 : 2;
    EXPECT_EQ(open_item(t, weapons), opened);
    EXPECT_EQ(t.text(6, drawn_items(t, weapons)[1].count_column(), 2), seen == Seen::kStoredAndNext ? " 5"
                                                                       : seen == Seen::kSameAgain   ? "8 "
                                                                                                    : " 8");
  }
}

TEST(CountScreens, MovingAwayRedrawsTheCountAndDropsWhatWasTyped) {
  const ScreenCase& s = screen_named("spells");
  TestApp t;
  t.party.image.spell_counts[25].set(9);
  // "77" typed into "Z-down", then left with Up: nothing stored, shown as before.
  t.backend.press(keys::up).type("77").press(keys::up).press(keys::esc);
  s.edit(t.app);
  EXPECT_EQ(t.party.image.spell_counts[25].get(), 9);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_EQ(t.text(17, 52, 2), " 9");
  EXPECT_TRUE(t.colours(17, 52, 2, 14, 6));
  EXPECT_EQ(open_item(t, s), 24);
}

TEST(CountScreens, EnteredTextsAreReadAsNumbers) {
  struct Case {
    const char* typed;
    std::uint16_t stored;
  };
  const Case cases[] = {{"99", 99}, {"0", 0},  {"  ", 0}, {"x", 0},  {"a1", 0}, {".7", 0},
                        {"7.", 7},  {"1e", 1}, {"-0", 0}, {"+9", 9}, {"9 ", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestApp t;
    t.party.image.weapon_counts[0].set(50);
    t.backend.type(c.typed).press(keys::enter).press(keys::esc);
    edit_weapons(t.app);
    EXPECT_EQ(t.party.image.weapon_counts[0].get(), c.stored);
    EXPECT_TRUE(t.party.changes_made);
    EXPECT_EQ(open_item(t, screen_named("weapons")), 1);
    EXPECT_TRUE(t.backend.tones().empty());
  }
}

TEST(CountScreens, EntryOutsideTheRangeIsRefusedSilentlyAndTheFieldReopens) {
  for (const char* typed : {"-1", "-9", "-5"}) {
    SCOPED_TRACE(typed);
    TestApp t;
    t.party.image.armour_counts[2].set(7);
    t.backend.press(keys::down).press(keys::down).type(typed).press(keys::enter).press(keys::esc);
    edit_armour(t.app);
    EXPECT_EQ(t.party.image.armour_counts[2].get(), 7);
    EXPECT_FALSE(t.party.changes_made);
    EXPECT_TRUE(t.backend.tones().empty());
    EXPECT_EQ(open_item(t, screen_named("armour")), 2);
    EXPECT_EQ(t.text(7, 14, 2), "7 ");  // the stored count, in the field again
    EXPECT_TRUE(t.colours(7, 14, 2, 15, 6));
  }
}

TEST(CountScreens, EnterWithoutTypingStoresTheSameCountAndSetsTheChangeFlag) {
  TestApp t;
  t.party.image.reagent_counts[0].set(42);
  t.backend.press(keys::enter).press(keys::esc);
  edit_reagents(t.app);
  EXPECT_EQ(t.party.image.reagent_counts[0].get(), 42);
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_EQ(open_item(t, screen_named("reagents")), 1);
  EXPECT_EQ(t.text(5, 14, 2), "42");
  EXPECT_TRUE(t.colours(5, 14, 2, 14, 6));
}

TEST(CountScreens, FieldF11AndF12KeysKeepTheItemAndDropWhatWasTyped) {
  for (const Key& key : {keys::f11, keys::f12, Key::ch('['), Key::ch(']')}) {
    SCOPED_TRACE(int(key.code));
    TestApp t;
    t.party.image.spell_counts[1].set(8);
    t.backend.press(keys::down).type("3").press(key).press(keys::esc);
    edit_spells(t.app);
    EXPECT_EQ(open_item(t, screen_named("spells")), 1);
    EXPECT_EQ(t.text(6, 13, 2), "8 ");
    EXPECT_EQ(t.party.image.spell_counts[1].get(), 8);
    EXPECT_FALSE(t.party.changes_made);
  }
}

TEST(CountScreens, EveryVisitStartsAtTheFirstItem) {
  for (const ScreenCase& s : kScreens) {
    SCOPED_TRACE(s.label);
    TestApp t;
    t.backend.press(keys::down).press(keys::down).press(keys::down).press(keys::esc);
    s.edit(t.app);
    ASSERT_EQ(open_item(t, s), 3);
    t.backend.type("4").press(keys::enter).press(keys::esc);
    s.edit(t.app);
    EXPECT_EQ(s.counts(t.party.image)[0].get(), 4);
    EXPECT_EQ(s.counts(t.party.image)[3].get(), 0);
  }
}

// Counts above 99 come only from a file.
TEST(CountScreens, CountAboveTheRangeShowsInFullAndEnterAloneIsRefused) {
  TestApp t;
  t.party.image.weapon_counts[0].set(150);
  t.party.image.weapon_counts[1].set(65535);
  t.backend.press(keys::enter).press(keys::esc);
  edit_weapons(t.app);
  EXPECT_EQ(t.text(6, 15, 5), "65535");
  EXPECT_TRUE(t.colours(6, 15, 5, 14, 6));
  // The field holds the number's first two characters; the value column
  // still shows the rest beside it.
  EXPECT_EQ(t.text(5, 15, 3), "150");
  EXPECT_TRUE(t.colours(5, 15, 2, 15, 6));
  // Enter without typing judges the stored 150, never its cut text 15.
  EXPECT_EQ(t.party.image.weapon_counts[0].get(), 150);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_EQ(open_item(t, screen_named("weapons")), 0);
}

TEST(CountScreens, CountAboveTheRangeCanBeReplacedAndLeavesNoDigitsBehind) {
  struct Case {
    std::vector<Key> keys;
    std::uint16_t stored;
    const char* shown;
  };
  const Case cases[] = {
      {{Key::ch('1'), Key::ch('5'), keys::enter}, 15, "15   "},
      {{Key::ch('7'), keys::enter}, 7, " 7   "},
      {{keys::del, keys::enter}, 5, " 5   "},  // "15" less its first digit: an edit, read as 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TestApp t;
    t.party.image.spell_counts[13].set(150);
    for (int i = 0; i < 13; ++i) t.backend.press(keys::down);
    for (const Key& k : c.keys) t.backend.press(k);
    t.backend.press(keys::esc);
    edit_spells(t.app);
    EXPECT_EQ(t.party.image.spell_counts[13].get(), c.stored);
    EXPECT_TRUE(t.party.changes_made);
    EXPECT_EQ(t.text(5, 52, 5), c.shown);
    EXPECT_TRUE(t.colours(5, 52, 2, 14, 6));
    EXPECT_TRUE(t.colours(5, 54, 3, 14, 1));
  }
}

}  // namespace
}  // namespace varnethil
