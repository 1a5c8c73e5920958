/*
 * Drives the armour, weapons, spells and reagents screens with scripted keys and checks the screen
 * model, the stored counts and the change flag. The parameterised tests run the same checks over
 * the layouts in kScreens, while the others pick a screen by label or call its editor directly.
 * Keys must be queued on the backend before the editor is called, because it consumes the script
 * until Esc makes it return. The cursor then still stands on the field that was open, and
 * open_item turns that position back into an item number.
 */
#include "editors/count_editors.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "editors/editors.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// Each screen as its users see it, written out independently of the code's
// parameter rows.
struct ScreenCase {
  const char* label;
  // edit runs the whole screen until Esc, while draw only paints it, with no field open.
  void (*edit)(App&);
  void (*draw)(App&);
  // Gives the first element of the screen's counts inside the image itself, so tests can both
  // preset and read them; valid indexes end at items() - 1.
  U16* (*counts)(PartyImage&);
  std::vector<std::string> names;
  int rows;
  int columns;
  // Excludes the colon, which stands in the column right after the padded label.
  int label_width;
  // Indexed by item / rows, as count_columns is. On a one-column screen that is always 0, so the
  // second entry is just a filler.
  std::array<int, 2> label_columns;
  std::array<int, 2> count_columns;
  int prompt_row;

  int items() const { return static_cast<int>(names.size()); }
  // Items fill the left column from row 5 downwards, then the right one. With 13 rows, spell 14 is
  // on row 5 + 14 % 13 = 6 and in count column 14 / 13 = 1, which is screen column 52.
  int row_of(int item) const { return 5 + item % rows; }
  int column_of(int item) const { return count_columns[item / rows]; }
};

// GoogleTest finds this overload by the argument's type and shows the label in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.label; }

// Rows and columns count from 1. A name's place in its list is also its index in the counts array,
// so the order must match the image.
const ScreenCase kScreens[] = {
    {"armour",
     edit_armour,
     draw_armour_screen,
     [](PartyImage& p) { return p.armour_counts; },
     {"Skin", "Cloth", "Leather", "Chain Mail", "Plate Mail", "Magic Chain", "Magic Plate", "Mystic Robe"},
     8,
     1,
     12,
     {1, 0},
     {14, 0},
     13},
    {"weapons",
     edit_weapons,
     draw_weapons_screen,
     [](PartyImage& p) { return p.weapon_counts; },
     {"Hands", "Staff", "Dagger", "Sling", "Mace", "Axe", "Sword", "Bow", "Crossbow", "Flaming Oil", "Halberd",
      "Magic Axe", "Magic Sword", "Magic Bow", "Magic Wand", "Mystic Sword"},
     8,
     2,
     13,
     {1, 40},
     {15, 54},
     13},
    {"spells",
     edit_spells,
     draw_spells_screen,
     [](PartyImage& p) { return p.spell_counts; },
     {"Awaken", "Blink",  "Cure",   "Dispell",    "Energy", "Fireball", "Gate",    "Heal",      "Iceball",
      "Jinx",   "Kill",   "Light",  "Magic Misl", "Negate", "Open",     "Protect", "Quickness", "Resurrect",
      "Sleep",  "Tremor", "Undead", "View",       "Winds",  "X-it",     "Y-up",    "Z-down"},
     13,
     2,
     11,
     {1, 40},
     {13, 52},
     19},
    {"reagents",
     edit_reagents,
     draw_reagents_screen,
     [](PartyImage& p) { return p.reagent_counts; },
     {"Sulfur Ash", "Ginseng", "Garlic", "Spider Silk", "Blood Moss", "Black Pearl", "Nightshade", "Mandrake"},
     8,
     1,
     12,
     {1, 0},
     {14, 0},
     13},
};

const ScreenCase& screen_named(const std::string& label) {
  for (const ScreenCase& s : kScreens)
    if (label == s.label) return s;
  // A mistyped label ends the test here instead of quietly checking a different screen.
  throw std::logic_error("no screen " + label);
}

std::string padded(const std::string& text, int width) {
  // The text must not be longer than the width, since the subtraction is unsigned. "Magic Chain"
  // has 11 characters, so a width of 12 adds one space.
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

// The item whose field was open when the script ended: the field editor
// leaves the place at the field's first position while it waits.
int open_item(const TestApp& t, const ScreenCase& s) {
  for (int item = 0; item < s.items(); ++item)
    if (t.screen.model().row() == s.row_of(item) && t.screen.model().column() == s.column_of(item)) return item;
  // No item has this number, so a cursor standing anywhere but on a field's first position fails
  // the comparison in the test.
  return -1;
}

class CountScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CountScreenTest, LayoutColoursPromptAndHelp) {
  const ScreenCase& s = GetParam();
  TestApp t;
  // Different values make swapped items visible: item 0 gets 5, item 1 gets 11, and the last spell
  // 35, all within 0-99. The single digit in the first item shows how the open field aligns it.
  for (int i = 0; i < s.items(); ++i) s.counts(t.party.image)[i].set(static_cast<std::uint16_t>(i == 0 ? 5 : 10 + i));
  t.backend.press(keys::esc);
  s.edit(t.app);

  for (int item = 0; item < s.items(); ++item) {
    SCOPED_TRACE(s.names[item]);
    const int row = s.row_of(item);
    const int label_column = s.label_columns[item / s.rows];
    EXPECT_EQ(t.text(row, label_column, s.label_width + 1), padded(s.names[item], s.label_width) + ":");
    EXPECT_TRUE(t.colours(row, label_column, s.label_width + 1, 14, 1));
    // The first item is the open field, whose colours and alignment differ; it is checked after
    // the loop.
    if (item == 0) continue;
    EXPECT_EQ(t.text(row, s.column_of(item), 2), std::to_string(10 + item));
    EXPECT_TRUE(t.colours(row, s.column_of(item), 2, 14, 6));
  }
  // The first count is the open field, left-aligned in edit colours, with
  // the cursor on its first position.
  EXPECT_EQ(t.text(5, s.count_columns[0], 2), "5 ");
  // 15 on 6 marks the field being edited; 14 on 6 is a count at rest.
  EXPECT_TRUE(t.colours(5, s.count_columns[0], 2, 15, 6));
  EXPECT_EQ(open_item(t, s), 0);
  EXPECT_TRUE(t.screen.model().cursor_visible());

  EXPECT_EQ(t.row(s.prompt_row), padded("Enter amount for each item (0-99)", 80));
  EXPECT_TRUE(t.colours(s.prompt_row, 1, 80, 14, 1));
  EXPECT_EQ(t.row(24), padded("Use ENTER key to move around.  ESCape when done", 80));
  EXPECT_TRUE(t.colours(24, 1, 80, 14, 1));
  // Everything below the list must be blank apart from the prompt and the help. For spells the
  // loop covers rows 18 to 25 and skips 19 and 24.
  for (int row = 5 + s.rows; row <= 25; ++row) {
    if (row == s.prompt_row || row == 24) continue;
    EXPECT_EQ(t.row(row), std::string(80, ' ')) << "row " << row;
  }
  EXPECT_TRUE(t.backend.tones().empty());
}

TEST_P(CountScreenTest, DrawingShowsAOneDigitCountRightAligned) {
  const ScreenCase& s = GetParam();
  TestApp t;
  // On the two-column screens the last item also tests the right column: the last spell is drawn
  // at row 17, column 52.
  const int last = s.items() - 1;
  s.counts(t.party.image)[last].set(5);
  s.draw(t.app);
  EXPECT_EQ(t.text(s.row_of(last), s.column_of(last), 2), " 5");
  EXPECT_TRUE(t.colours(s.row_of(last), s.column_of(last), 2, 14, 6));
  EXPECT_EQ(t.text(1, 15, 8), "12/22/26");  // the header is part of the screen
}

TEST_P(CountScreenTest, EnterStoresRedrawsAndMovesOnWithLastWrappingToFirst) {
  const ScreenCase& s = GetParam();
  TestApp t;
  const int last = s.items() - 1;
  // One script covers both wraps: Up from the first item opens the last, and Enter there stores 42
  // and goes on to the first.
  t.backend.press(keys::up).type("42").press(keys::enter).press(keys::esc);
  s.edit(t.app);
  EXPECT_EQ(s.counts(t.party.image)[last].get(), 42);
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_EQ(t.text(s.row_of(last), s.column_of(last), 2), "42");
  EXPECT_TRUE(t.colours(s.row_of(last), s.column_of(last), 2, 14, 6));
  EXPECT_EQ(open_item(t, s), 0);
}

TEST_P(CountScreenTest, EditsLeaveEveryOtherByteOfTheImageAlone) {
  const ScreenCase& s = GetParam();
  TestApp t;
  std::uint8_t* bytes = t.party.image.data();
  // Since 37 is odd, any 256 neighbouring bytes all differ (11, 48, 85 and so on), so a stray or
  // shifted write is unlikely to go unnoticed. The pattern also yields counts above 99, which
  // merely passing over them must not alter.
  for (std::size_t i = 0; i < kPartyFileSize; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::array<std::uint8_t, kPartyFileSize> before;
  std::memcpy(before.data(), bytes, kPartyFileSize);
  // Store into the first two items, walk the rest of the screen, leave.
  t.backend.type("5").press(keys::enter).type("6").press(keys::enter);
  // Two Enters have opened item 2, so as many Tabs as there are items go once round, through the
  // wrap, and back to item 2. Every field is thus opened and left without a store; Up then opens
  // item 1 again.
  for (int i = 0; i < s.items(); ++i) t.backend.press(keys::tab);
  t.backend.press(keys::up).press(keys::esc);
  s.edit(t.app);

  const std::size_t first = reinterpret_cast<std::uint8_t*>(s.counts(t.party.image)) - bytes;
  for (std::size_t i = 0; i < kPartyFileSize; ++i) {
    // Two counts of two bytes each were stored, so only these four bytes may differ.
    if (i >= first && i < first + 4) continue;
    EXPECT_EQ(bytes[i], before[i]) << "byte " << i;
  }
  EXPECT_EQ(s.counts(t.party.image)[0].get(), 5);
  EXPECT_EQ(s.counts(t.party.image)[1].get(), 6);
}

// Test names may hold only letters, digits and underscores, so each label has to be a single plain
// word.
INSTANTIATE_TEST_SUITE_P(AllCountScreens, CountScreenTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CountScreens, NextAndPreviousCycleThroughTheColumnsAndWrap) {
  struct Case {
    const char* screen;
    std::vector<Key> moves;
    int item;
  };
  using namespace keys;
  // Items count from 0, and Page Down and Page Up move by one item just as Down and Up do: two
  // forward and one back end on item 1. Twenty-six Tabs over 26 spells return to item 0.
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
    EXPECT_TRUE(t.colours(s.row_of(c.item), s.column_of(c.item), 2, 15, 6));
    // Moving between fields stores nothing, so it must not mark the party as changed.
    EXPECT_FALSE(t.party.changes_made);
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
  // Back at rest, the count is right-aligned again, where the open field would show it as "9 ".
  EXPECT_EQ(t.text(17, 52, 2), " 9");
  EXPECT_TRUE(t.colours(17, 52, 2, 14, 6));
  EXPECT_EQ(open_item(t, s), 24);
}

TEST(CountScreens, EnteredTextsAreReadAsNumbers) {
  struct Case {
    const char* typed;
    std::uint16_t stored;
  };
  // The number at the start of the text counts and the rest is ignored, so "7." gives 7 and "1e"
  // gives 1. Text that does not start with a number gives 0, which is in range and is stored.
  const Case cases[] = {{"99", 99}, {"0", 0},  {"  ", 0}, {"x", 0},  {"a1", 0}, {".7", 0},
                        {"7.", 7},  {"1e", 1}, {"-0", 0}, {"+9", 9}, {"9 ", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestApp t;
    // Starting from 50 shows that the cases expecting 0 really store it.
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
  // The field holds two characters, so typing cannot exceed 99; a minus sign and a digit are the
  // only way out of the range.
  for (const char* typed : {"-1", "-9", "-5"}) {
    SCOPED_TRACE(typed);
    TestApp t;
    t.party.image.armour_counts[2].set(7);
    t.backend.press(keys::down).press(keys::down).type(typed).press(keys::enter).press(keys::esc);
    edit_armour(t.app);
    EXPECT_EQ(t.party.image.armour_counts[2].get(), 7);
    EXPECT_FALSE(t.party.changes_made);
    EXPECT_TRUE(t.backend.tones().empty());
    // A refused Enter stays on item 2, where an accepted one would have moved on to item 3.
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
  // An accepted Enter counts as a change even when the value stays 42; the flag records the store,
  // not a difference.
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_EQ(open_item(t, screen_named("reagents")), 1);
  EXPECT_EQ(t.text(5, 14, 2), "42");
  EXPECT_TRUE(t.colours(5, 14, 2, 14, 6));
}

TEST(CountScreens, FieldF11AndF12KeysKeepTheItemAndDropWhatWasTyped) {
  // In a count field the brackets act as F11 and F12 do: they are not entered as text, and the
  // same item opens again with its stored count.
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
    // Both visits share this app, so a remembered position would send the second visit's 4 to item
    // 3 instead of item 0.
    TestApp t;
    t.backend.press(keys::down).press(keys::down).press(keys::down).press(keys::esc);
    s.edit(t.app);
    // Without this the second visit would prove nothing, as the first might never have left item
    // 0.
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
  // The largest 16-bit value has five digits, the widest a count can be.
  t.party.image.weapon_counts[1].set(65535);
  t.backend.press(keys::enter).press(keys::esc);
  edit_weapons(t.app);
  EXPECT_EQ(t.text(6, 15, 5), "65535");
  EXPECT_TRUE(t.colours(6, 15, 5, 14, 6));
  // The field holds the number's first two characters; the value column
  // still shows the rest beside it.
  EXPECT_EQ(t.text(5, 15, 3), "150");
  // Only the field's two columns take the edit colours; the 0 of 150 beside them is part of the
  // count as drawn before.
  EXPECT_TRUE(t.colours(5, 15, 2, 15, 6));
  // Enter without typing judges the stored 150, never its cut text 15.
  EXPECT_EQ(t.party.image.weapon_counts[0].get(), 150);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_TRUE(t.backend.tones().empty());
  // A refused Enter opens the same item again, so Esc finds the cursor still on item 0.
  EXPECT_EQ(open_item(t, screen_named("weapons")), 0);
}

TEST(CountScreens, CountAboveTheRangeCanBeReplacedAndLeavesNoDigitsBehind) {
  struct Case {
    std::vector<Key> keys;
    std::uint16_t stored;
    const char* shown;
  };
  // The shown texts are five columns wide to cover the longest count: two for the new number,
  // right-aligned, and three that must be blank. Typing 7 over 150 therefore leaves " 7   ", with
  // no old 0 behind it.
  const Case cases[] = {
      {{Key::ch('1'), Key::ch('5'), keys::enter}, 15, "15   "},
      {{Key::ch('7'), keys::enter}, 7, " 7   "},
      {{keys::del, keys::enter}, 5, " 5   "},  // "15" less its first digit: an edit, read as 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    TestApp t;
    t.party.image.spell_counts[13].set(150);
    // Thirteen Downs pass the whole left column and open item 13, at row 5, column 52.
    for (int i = 0; i < 13; ++i) t.backend.press(keys::down);
    for (const Key& k : c.keys) t.backend.press(k);
    t.backend.press(keys::esc);
    edit_spells(t.app);
    EXPECT_EQ(t.party.image.spell_counts[13].get(), c.stored);
    EXPECT_TRUE(t.party.changes_made);
    EXPECT_EQ(t.text(5, 52, 5), c.shown);
    EXPECT_TRUE(t.colours(5, 52, 2, 14, 6));
    // The three columns after the field must return to the screen's own background as well, not
    // just lose their digits.
    EXPECT_TRUE(t.colours(5, 54, 3, 14, 1));
  }
}

}  // namespace
}  // namespace varnethil
