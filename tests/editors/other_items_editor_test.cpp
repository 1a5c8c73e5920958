/*
 * Drives the other-items screen with scripted key presses and checks the cells, party bytes, tones
 * and change flag that result. Each test prepares the party in a TestApp, queues its keys, then
 * calls the editor, which consumes them and returns on the final Esc; keys queued after the call
 * would come too late. The screen keeps its last state after the return, so the cursor position
 * tells which field was open. The field numbers tie the parts together: they give the screen row,
 * the count of Down presses and the index into the stored values.
 */
#include "editors/other_items_editor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/header.h"
#include "editors/editors.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// The order is that of the screen rows, from row 5 for food to row 11 for the location. go_to,
// open_field and the values array in the range test depend on it, so a new field must be inserted
// at its screen position.
enum Field { kFood, kGold, kTorches, kGems, kKeys, kSextants, kLocation };

std::string padded(const std::string& text, int width) {
  // The text must not be longer than the width: the subtraction is unsigned and would wrap to a
  // huge count of blanks.
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

// The field whose editor was waiting when the script ended.
int open_field(const TestApp& t) {
  const ScreenModel& m = t.screen.model();
  // The fields start at column 10 of rows 5 to 11, so a cursor at row 8, column 10 gives 3, which
  // is kGems. A cursor elsewhere gives -1, which matches no field.
  return m.column() == 10 && m.row() >= 5 && m.row() <= 11 ? m.row() - 5 : -1;
}

bool is_alert(const RecordedTone& tone) {
  return std::abs(tone.frequency_hz - 5013.0) < 1.0 && tone.duration_ms == 200;
}
int alerts(const TestApp& t) {
  int n = 0;
  for (const RecordedTone& tone : t.backend.tones()) n += is_alert(tone) ? 1 : 0;
  // Comparing the count with the total makes a result of 0 mean silence, not just the absence of
  // this one tone.
  EXPECT_EQ(n, static_cast<int>(t.backend.tones().size())) << "a tone other than the alert";
  return n;
}

// Presses enough Downs to open `field` from food.
void go_to(TestApp& t, int field) {
  // This counts from food, so it works only at the start of a visit. Food itself needs no key, and
  // kKeys needs four.
  for (int i = 0; i < field; ++i) t.backend.press(keys::down);
}

// The values are shorter than some fields and fill others, so the layout test sees both padding
// and full width. The two location bytes differ, which would expose a swap.
void fill_supplies(PartyImage& p) {
  p.food.set(123);
  p.gold.set(45);
  p.torches.set(5);
  p.gems.set(16);
  p.keys.set(7);
  p.sextants.set(99);
  p.location_x = 0x1A;
  p.location_y = 0x2B;
}

TEST(OtherItems, LayoutColoursAndHelpLines) {
  TestApp t;
  fill_supplies(t.party.image);
  draw_header(t.screen);
  draw_other_items_screen(t.app);

  struct Row {
    const char* label;
    const char* value;
  };
  const Row rows[] = {{"Food    :", "       123"}, {"Gold    :", "   45"}, {"Torches :", " 5"},  {"Gems    :", "16"},
                      {"Keys    :", " 7"},         {"Sextants:", "99"},    {"Location:", "1A2B"}};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(rows[i].label);
    // The width of the expected text is also the field width. For food it is 10, so the value
    // covers columns 10 to 19 and the remaining 61 columns up to 80 must be blank.
    const int width = static_cast<int>(std::strlen(rows[i].value));
    EXPECT_EQ(t.text(5 + i, 1, 9), rows[i].label);
    EXPECT_TRUE(t.colours(5 + i, 1, 9, 14, 1));
    EXPECT_EQ(t.text(5 + i, 10, width), rows[i].value);
    EXPECT_TRUE(t.colours(5 + i, 10, width, 14, 6));
    EXPECT_EQ(t.text(5 + i, 10 + width, 80 - 9 - width), std::string(80 - 9 - width, ' '));
  }
  const std::pair<int, const char*> help[] = {{20, "Food (0-4294967295) Gold (0-9999)"},
                                              {21, "Torches, Gems, Keys, Sextants (0-99)"},
                                              {22, "Location 0'0\" - F'F\""},
                                              {24, "Use ENTER key to move around.  ESCape when done"}};
  for (const auto& [row, text] : help) {
    EXPECT_EQ(t.row(row), padded(text, 80));
    EXPECT_TRUE(t.colours(row, 1, 80, 14, 1));
  }
  for (int row : {12, 13, 14, 15, 16, 17, 18, 19, 23, 25}) EXPECT_EQ(t.row(row), std::string(80, ' ')) << row;
}

TEST(OtherItems, OpensOnFoodWithTheValueLeftAlignedInEditColours) {
  TestApp t;
  fill_supplies(t.party.image);
  t.backend.press(keys::esc);
  edit_other_items(t.app);
  EXPECT_EQ(t.text(1, 15, 8), "12/22/26");
  EXPECT_EQ(open_field(t), kFood);
  // The open field shows its number from the left in colours 15 on 6, whereas the layout test
  // expects the same 123 right-aligned in 14 on 6. That difference is how the tests tell an open
  // field from a closed one.
  EXPECT_EQ(t.text(5, 10, 10), "123       ");
  EXPECT_TRUE(t.colours(5, 10, 10, 15, 6));
  EXPECT_FALSE(t.party.changes_made);
}

TEST(OtherItems, NumberEntriesAreJudgedAgainstTheirFieldsRange) {
  struct Case {
    Field field;
    const char* typed;
    std::uint32_t stored;  // afterwards; the value before is 50 (food 50000)
    bool accepted;
  };
  // The large entries catch a check made after narrowing: 65541 cut to 16 bits would be 5, and
  // 4294967296 cut to 32 bits would be 0, both in range. Blanks and letters count as zero, a
  // fraction is cut off, and an exponent is honoured.
  const Case cases[] = {
      {kGold, "9999", 9999, true},
      {kGold, "10000", 50, false},
      {kGold, "65541", 50, false},
      {kGold, "-1", 50, false},
      {kGold, "0", 0, true},
      {kFood, "4294967295", 4294967295, true},
      {kFood, "4294967296", 50000, false},
      {kFood, "-1", 50000, false},
      {kFood, "1e3", 1000, true},
      {kFood, "12.9", 12, true},
      {kFood, "  ", 0, true},
      {kTorches, "-5", 50, false},
      {kTorches, "  ", 0, true},
      {kTorches, "ab", 0, true},
      {kTorches, "99", 99, true},
      {kGems, "-3", 50, false},
      {kKeys, "7", 7, true},
      {kSextants, "-0", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + " typed \"" + c.typed + "\"");
    TestApp t;
    PartyImage& p = t.party.image;
    p.food.set(50000);
    for (LittleEndian16* f : {&p.gold, &p.torches, &p.gems, &p.keys, &p.sextants}) f->set(50);
    go_to(t, c.field);
    t.backend.type(c.typed).press(keys::enter).press(keys::esc);
    edit_other_items(t.app);

    // The order must follow Field, because c.field is the index. The location has no entry here,
    // so no case may name it.
    const std::uint32_t values[] = {p.food.get(), p.gold.get(), p.torches.get(),
                                    p.gems.get(), p.keys.get(), p.sextants.get()};
    EXPECT_EQ(values[c.field], c.stored);
    EXPECT_EQ(t.party.changes_made, c.accepted);
    EXPECT_EQ(alerts(t), c.accepted ? 0 : 1);
    EXPECT_EQ(open_field(t), c.field + 1);  // on to the next field either way
  }
}

TEST(OtherItems, TheRedrawShowsTheStoredValueInTheLeftField) {
  TestApp t;
  // Ten-digit food, right-aligned; a refused gold shows the stored gold again.
  t.party.image.gold.set(321);
  // Esc is pressed at torches, so both food and gold are closed again and appear in the colours of
  // a closed field.
  t.backend.type("4294967295").press(keys::enter).type("10000").press(keys::enter).press(keys::esc);
  edit_other_items(t.app);
  EXPECT_EQ(t.text(5, 10, 10), "4294967295");
  EXPECT_TRUE(t.colours(5, 10, 10, 14, 6));
  EXPECT_EQ(t.text(6, 10, 5), "  321");
  EXPECT_TRUE(t.colours(6, 10, 5, 14, 6));
}

TEST(OtherItems, LocationIsFourHexDigitsStoredInTwoSteps) {
  struct Case {
    const char* typed;
    std::uint8_t x, y;
    bool accepted;
    bool changed;
    const char* field_after;  // what the field shows once it opens again
  };
  // Stored before: 0x34, 0x56.
  const Case cases[] = {
      {"1a2b", 0x1A, 0x2B, true, true, nullptr},  {"FFff", 0xFF, 0xFF, true, true, nullptr},
      {"12G4", 0x12, 0x56, false, true, "1256"},  {"123G", 0x12, 0x56, false, true, "1256"},
      {"G123", 0x34, 0x56, false, false, "3456"}, {"1G23", 0x34, 0x56, false, false, "3456"},
      {"12", 0x12, 0x56, false, true, "1256"},  // two blanks follow the digits
      {" 123", 0x34, 0x56, false, false, "3456"},
  };
  // The first two digits are judged and stored before the last two are looked at. For 12G4, 0x12
  // is stored and sets the change flag, then G4 is refused and 0x56 stays. For 1G23 the first pair
  // already fails, so nothing is stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TestApp t;
    t.party.image.location_x = 0x34;
    t.party.image.location_y = 0x56;
    // A single Up from food wraps round to the location.
    t.backend.press(keys::up).type(c.typed).press(keys::enter).press(keys::esc);
    edit_other_items(t.app);
    EXPECT_EQ(t.party.image.location_x, c.x);
    EXPECT_EQ(t.party.image.location_y, c.y);
    EXPECT_EQ(t.party.changes_made, c.changed);
    EXPECT_EQ(alerts(t), c.accepted ? 0 : 1);
    if (c.accepted) {
      EXPECT_EQ(open_field(t), kFood);  // on from the last field to the first
      char shown[5];
      std::snprintf(shown, sizeof shown, "%02X%02X", c.x, c.y);
      EXPECT_EQ(t.text(11, 10, 4), shown);
      EXPECT_TRUE(t.colours(11, 10, 4, 14, 6));
    } else {
      // Unlike a refused number, a refused location keeps the cursor on its field, which opens
      // again with the bytes now stored, including a first half that was just accepted.
      EXPECT_EQ(open_field(t), kLocation);
      EXPECT_EQ(t.text(11, 10, 4), c.field_after);
      EXPECT_TRUE(t.colours(11, 10, 4, 15, 6));
    }
  }
}

TEST(OtherItems, EnterWithoutTypingStoresEveryValueAgainAndSetsTheChangeFlag) {
  TestApp t;
  fill_supplies(t.party.image);
  // Seven Enters pass through all seven fields and wrap, so the Esc that follows is pressed at
  // food.
  for (int i = 0; i < 7; ++i) t.backend.press(keys::enter);
  t.backend.press(keys::esc);
  edit_other_items(t.app);
  const PartyImage& p = t.party.image;
  EXPECT_EQ(p.food.get(), 123u);
  EXPECT_EQ(p.gold.get(), 45);
  EXPECT_EQ(p.torches.get(), 5);
  EXPECT_EQ(p.gems.get(), 16);
  EXPECT_EQ(p.keys.get(), 7);
  EXPECT_EQ(p.sextants.get(), 99);
  EXPECT_EQ(p.location_x, 0x1A);
  EXPECT_EQ(p.location_y, 0x2B);
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_EQ(alerts(t), 0);
  EXPECT_EQ(open_field(t), kFood);
}

TEST(OtherItems, NextAndPreviousWrapAtBothEnds) {
  struct Case {
    std::vector<Key> moves;
    int field;
  };
  using namespace keys;
  // Two steps back from food pass the location and reach the sextants, and seven steps forward
  // make a full circle. Moving without Enter must not set the change flag.
  const Case cases[] = {
      {{up}, kLocation},
      {{shift_tab}, kLocation},
      {{page_up, page_up}, kSextants},
      {std::vector<Key>(7, tab), kFood},
      {std::vector<Key>(6, page_down), kLocation},
      {{down, down, up}, kGold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TestApp t;
    for (const Key& k : c.moves) t.backend.press(k);
    t.backend.press(keys::esc);
    edit_other_items(t.app);
    EXPECT_EQ(open_field(t), c.field);
    EXPECT_FALSE(t.party.changes_made);
  }
}

TEST(OtherItems, FieldF11AndF12KeysStayOnTheFieldAndDropWhatWasTyped) {
  for (const Key& key : {keys::f11, keys::f12, Key::ch('['), Key::ch(']')}) {
    SCOPED_TRACE(int(key.code));
    TestApp t;
    fill_supplies(t.party.image);
    // 77 would be a valid amount of gold, so finding 45 afterwards shows that the key dropped the
    // typing rather than that the range check refused it.
    t.backend.press(keys::down).type("77").press(key).press(keys::esc);
    edit_other_items(t.app);
    EXPECT_EQ(open_field(t), kGold);
    EXPECT_EQ(t.text(6, 10, 5), "45   ");
    EXPECT_TRUE(t.colours(6, 10, 5, 15, 6));
    EXPECT_EQ(t.party.image.gold.get(), 45);
    EXPECT_FALSE(t.party.changes_made);
    EXPECT_EQ(alerts(t), 0);
  }
}

TEST(OtherItems, EveryVisitStartsAtFood) {
  TestApp t;
  t.backend.press(keys::up).press(keys::up).press(keys::esc);
  edit_other_items(t.app);
  ASSERT_EQ(open_field(t), kSextants);
  // The 8 goes to whichever field opens first. Had the second visit resumed where the first one
  // ended, it would have landed in the sextants.
  t.backend.type("8").press(keys::enter).press(keys::esc);
  edit_other_items(t.app);
  EXPECT_EQ(t.party.image.food.get(), 8u);
  EXPECT_EQ(t.party.image.sextants.get(), 0);
}

// Gold above 9999 and counts above 99 come only from a file.
TEST(OtherItems, ValuesAboveTheRangeShowInFullAndEnterAloneRefusesThem) {
  TestApp t;
  PartyImage& p = t.party.image;
  p.gold.set(12000);
  p.torches.set(150);
  p.gems.set(65535);
  // Down skips food, the two Enters try to store gold and torches as they stand, and Esc is
  // pressed at gems.
  t.backend.press(keys::down).press(keys::enter).press(keys::enter).press(keys::esc);
  edit_other_items(t.app);
  EXPECT_EQ(p.gold.get(), 12000);
  EXPECT_EQ(p.torches.get(), 150);  // never its cut text 15
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_EQ(alerts(t), 2);
  EXPECT_EQ(open_field(t), kGems);  // the cursor moved on each time
  EXPECT_EQ(t.text(6, 10, 5), "12000");
  EXPECT_TRUE(t.colours(6, 10, 5, 14, 6));
  EXPECT_EQ(t.text(7, 10, 3), "150");
  EXPECT_TRUE(t.colours(7, 10, 3, 14, 6));
  // The open field holds the first two characters; the rest still shows.
  EXPECT_EQ(t.text(8, 10, 5), "65535");
  EXPECT_TRUE(t.colours(8, 10, 2, 15, 6));
}

TEST(OtherItems, AValueAboveTheRangeReplacedLeavesNoDigitsBehind) {
  TestApp t;
  t.party.image.keys.set(65535);
  go_to(t, kKeys);
  t.backend.type("7").press(keys::enter).press(keys::esc);
  edit_other_items(t.app);
  EXPECT_EQ(t.party.image.keys.get(), 7);
  EXPECT_EQ(t.text(9, 10, 5), " 7   ");
  // The old 65535 reached from column 10 to 14 but the field is only two wide, so columns 12 to 14
  // must return to blanks in label colours.
  EXPECT_TRUE(t.colours(9, 12, 3, 14, 1));
}

TEST(OtherItems, EditsLeaveEveryOtherByteOfTheImageAlone) {
  TestApp t;
  std::uint8_t* bytes = t.party.image.data();
  // Multiplying by an odd number gives 256 different bytes before the pattern repeats, so
  // neighbouring bytes differ and a shifted or stray write is likely to show.
  for (std::size_t i = 0; i < kPartyFileSize; ++i) bytes[i] = static_cast<std::uint8_t>(i * 53 + 7);
  std::array<std::uint8_t, kPartyFileSize> before;
  std::memcpy(before.data(), bytes, kPartyFileSize);
  for (const char* typed : {"1", "2", "3", "4", "5", "6", "abcd"}) t.backend.type(typed).press(keys::enter);
  t.backend.press(keys::esc);
  edit_other_items(t.app);

  const PartyImage& p = t.party.image;
  EXPECT_EQ(p.food.get(), 1u);
  EXPECT_EQ(p.sextants.get(), 6);
  EXPECT_EQ(p.location_x, 0xAB);
  EXPECT_EQ(p.location_y, 0xCD);
  auto offset = [&](const void* field) { return static_cast<const std::uint8_t*>(field) - bytes; };
  // The two bytes counted from location_x take in location_y as well, so this list relies on the
  // two lying side by side.
  std::vector<std::pair<std::ptrdiff_t, int>> edited = {
      {offset(&p.food), 4}, {offset(&p.gold), 2},     {offset(&p.torches), 2},   {offset(&p.gems), 2},
      {offset(&p.keys), 2}, {offset(&p.sextants), 2}, {offset(&p.location_x), 2}};
  for (std::size_t i = 0; i < kPartyFileSize; ++i) {
    bool named = false;
    for (const auto& [start, length] : edited)
      named = named || (std::ptrdiff_t(i) >= start && std::ptrdiff_t(i) < start + length);
    if (!named) {
      EXPECT_EQ(bytes[i], before[i]) << "byte " << i;
    }
  }
}

}  // namespace
}  // namespace varnethil
