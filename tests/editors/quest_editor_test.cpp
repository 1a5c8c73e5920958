/*
 * These tests drive the quest item editor with scripts of keys on a headless backend and judge it
 * by the stored party values, the changes flag, the tones and the screen. The small helpers build
 * a script by joining moves, typed text and Enter. A test first sets the party image, then starts
 * the editor, which runs until it has used up the script or Esc makes it return. Where the script
 * simply ends, the cursor tells which cell the editor is waiting in. Each test works on an app of
 * its own, so no stored value or tone carries over.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "editors/editors.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// Cells by their place in the cycle: column 0 top to bottom (0-16), then
// column 1 (17-33).
constexpr int kHonesty = 0, kValor = 2, kRuneOfHonesty = 8, kRuneOfHumility = 15, kMovesMade = 16, kBlue = 17,
              kBlack = 24, kSkull = 25, kHorn = 32, kWheel = 33;

// Both columns run from row 5 to row 21: cell 16 gives 5 + 16 = 21, and cell 17 gives remainder 0,
// so it is back on row 5 in the second column.
int row_of(int cell) { return 5 + cell % 17; }
// These are the first columns of the edit fields, not of their labels.
int column_of(int cell) { return cell < 17 ? 25 : 58; }

// Zero times gives an empty script, which to_cell needs for Honesty.
std::vector<Key> repeat(const Key& key, int times) { return std::vector<Key>(static_cast<std::size_t>(times), key); }
// The left operand is taken by value, so it can be extended and returned without touching the
// caller's script.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Adds no Enter; a script that should store its text has to append one.
std::vector<Key> typed(const std::string& text) {
  std::vector<Key> out;
  for (char c : text) out.push_back(Key::ch(c));
  return out;
}
// A cell's number is also its count of Down presses, because a visit opens on cell 0. Down stores
// nothing on the way, so the changes flag stays meaningful for the cell under test.
std::vector<Key> to_cell(int cell) { return repeat(keys::down, cell); }

void press_all(HeadlessBackend& backend, const std::vector<Key>& script) {
  for (const Key& key : script) backend.press(key);
}

// The field the editor waits in once the script has run out.
struct Place {
  int row, column;
  // Comparing both coordinates matters: cells 17 apart share a row and differ only in column.
  friend bool operator==(const Place&, const Place&) = default;
};
// Lets a failed comparison print the two positions as (row,column).
std::ostream& operator<<(std::ostream& out, const Place& p) { return out << "(" << p.row << "," << p.column << ")"; }
Place waiting_field(const TestApp& t) { return {t.screen.model().row(), t.screen.model().column()}; }
Place field_of(int cell) { return {row_of(cell), column_of(cell)}; }

// The whole script is queued before the editor starts, and the party must be prepared before this
// call. Tests whose script ends in Esc call the editor directly instead, since it then returns by
// itself.
void run(TestApp& t, const std::vector<Key>& script) {
  press_all(t.backend, script);
  t.run_until_script_ends([&] { edit_quest_items(t.app); });
}

bool sounded_one_alert(const TestApp& t) {
  // The size is tested first, so tones[0] is not read when nothing sounded. A second tone fails as
  // well, even one of the right pitch.
  const auto& tones = t.backend.tones();
  return tones.size() == 1 && tones[0].frequency_hz > 4900 && tones[0].frequency_hz < 5100 &&
         tones[0].duration_ms == 200;
}

// --- the cycle -------------------------------------------------------------

struct CycleCase {
  const char* name;
  std::vector<Key> keys;
  int expected_cell;
};
// GoogleTest calls this overload to print the parameter, so a failure shows the case name instead
// of raw bytes. The other parameter structs have one for the same reason.
void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }

class QuestCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(QuestCycle, CursorLandsOnCell) {
  TestApp t;
  run(t, GetParam().keys);
  EXPECT_EQ(waiting_field(t), field_of(GetParam().expected_cell));
  // Moving must be silent and leave the changes flag clear, even when it passes the ends of the
  // cycle.
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_FALSE(t.party.changes_made);
}

// With 34 cells, 34 Downs come back to Honesty and one Up from there lands on cell 33. Tab and
// PageDown each go one cell forward, 0 to 2 together; Shift-Tab and PageUp each go one back, 0 to
// 32.
INSTANTIATE_TEST_SUITE_P(
    Edges, QuestCycle,
    ::testing::Values(CycleCase{"DownToMovesMade", repeat(keys::down, 16), kMovesMade},
                      CycleCase{"MovesMadeNextIsBlue", repeat(keys::down, 17), kBlue},
                      CycleCase{"WheelNextIsHonesty", repeat(keys::down, 34), kHonesty},
                      CycleCase{"HonestyPreviousIsWheel", {keys::up}, kWheel},
                      CycleCase{"WheelBackToHonesty", {keys::up, keys::down}, kHonesty},
                      CycleCase{"BluePreviousIsMovesMade", repeat(keys::down, 17) + std::vector{keys::up}, kMovesMade},
                      CycleCase{"TabAndPageDownGoNext", {keys::tab, keys::page_down}, kValor},
                      CycleCase{"BackTabAndPageUpGoBack", {keys::shift_tab, keys::page_up}, kHorn}),
    [](const auto& info) { return std::string(info.param.name); });

// --- yes/no cells ------------------------------------------------------------

struct BitCase {
  const char* name;
  std::vector<Key> keys;  // from Honesty, ending with the Enter
  // The before and after values of all three stores are compared in each case, so an answer that
  // also touched another store's bits would be caught.
  std::uint16_t quest_items_before, quest_items_after;
  std::uint8_t runes_before, runes_after;
  std::uint8_t stones_before, stones_after;
  // True only when the answer differs from the stored bit.
  bool changes_made;
  int next_cell;
};
void PrintTo(const BitCase& c, std::ostream* out) { *out << c.name; }

class QuestBits : public ::testing::TestWithParam<BitCase> {};

TEST_P(QuestBits, EnterChangesOnlyItsBit) {
  const BitCase& c = GetParam();
  TestApp t;
  t.party.image.quest_items.set(c.quest_items_before);
  t.party.image.runes = c.runes_before;
  t.party.image.stones = c.stones_before;
  // All three stores are already set at this point, because the editor opens its fields from them.
  run(t, c.keys);
  EXPECT_EQ(t.party.image.quest_items.get(), c.quest_items_after);
  EXPECT_EQ(t.party.image.runes, c.runes_after);
  EXPECT_EQ(t.party.image.stones, c.stones_after);
  EXPECT_EQ(t.party.changes_made, c.changes_made);
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_EQ(waiting_field(t), field_of(c.next_cell));
}

// Goes to the cell, types the letter and Enter.
std::vector<Key> answer(int cell, char letter) {
  // The letter takes the place of the Y or N the field opened with, so no deleting key is needed.
  return to_cell(cell) + typed(std::string(1, letter)) + std::vector{keys::enter};
}
// The same answer for each of the nine quest-item cells in turn.
std::vector<Key> every_item(char letter) {
  std::vector<Key> out = to_cell(kSkull);
  // An accepted Enter moves on by itself, so the nine answers need no Down between them and the
  // last one ends on Honesty. A refused letter would hold the editor on Skull, so this suits only
  // Y and N in either case.
  for (int i = 0; i < 9; ++i) out = out + typed(std::string(1, letter)) + std::vector{keys::enter};
  return out;
}

// Skull is bit 0, but Horn, seven cells later, is bit 8 and not 7, because bit 1 is skipped. The
// nine cells together cover 0x03FD; what is left of the word is 0xFC02, so all Yes turns 0xFC02
// into 0xFFFF and all No turns 0xFFFF into 0xFC02. Runes and stones have no such gap: their first
// and last cells are bits 0 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cells, QuestBits,
    ::testing::Values(
        BitCase{"HornSetsBit8", answer(kHorn, 'Y'), 0x0000, 0x0100, 0, 0, 0, 0, true, kWheel},
        BitCase{"SkullSetsBit0", answer(kSkull, 'Y'), 0x0000, 0x0001, 0, 0, 0, 0, true, kSkull + 1},
        BitCase{"LowerCaseYes", answer(kHorn, 'y'), 0x0000, 0x0100, 0, 0, 0, 0, true, kWheel},
        BitCase{"YesOnSetBitChangesNothing", answer(kHorn, 'Y'), 0x0100, 0x0100, 0, 0, 0, 0, false, kWheel},
        BitCase{"NoOnClearBitChangesNothing", answer(kWheel, 'N'), 0x0000, 0x0000, 0, 0, 0, 0, false, kHonesty},
        BitCase{"EnterUntouchedChangesNothing", to_cell(kSkull) + std::vector{keys::enter}, 0x0001, 0x0001, 0, 0, 0, 0,
                false, kSkull + 1},
        BitCase{"SkullNoClearsBit0Only", answer(kSkull, 'n'), 0xFFFF, 0xFFFE, 0xFF, 0xFF, 0xFF, 0xFF, true, kSkull + 1},
        BitCase{"RuneOfHumilityIsRunesBit7", answer(kRuneOfHumility, 'Y'), 0, 0, 0x00, 0x80, 0, 0, true, kMovesMade},
        BitCase{"RuneOfHonestyIsRunesBit0", answer(kRuneOfHonesty, 'N'), 0, 0, 0xFF, 0xFE, 0, 0, true,
                kRuneOfHonesty + 1},
        BitCase{"BlackStoneIsStonesBit7", answer(kBlack, 'N'), 0, 0, 0, 0, 0xFF, 0x7F, true, kSkull},
        BitCase{"BlueStoneIsStonesBit0", answer(kBlue, 'Y'), 0, 0, 0, 0, 0x00, 0x01, true, kBlue + 1},
        // Bit 1 and bits 10-15 have no cell: whatever they hold survives every item.
        BitCase{"AllItemsYesKeepsHiddenBitsSet", every_item('Y'), 0xFC02, 0xFFFF, 0, 0, 0, 0, true, kHonesty},
        BitCase{"AllItemsNoKeepsHiddenBitsClear", every_item('N'), 0x03FD, 0x0000, 0, 0, 0, 0, true, kHonesty},
        BitCase{"AllItemsYesFromClear", every_item('Y'), 0x0000, 0x03FD, 0, 0, 0, 0, true, kHonesty},
        BitCase{"AllItemsNoFromSet", every_item('N'), 0xFFFF, 0xFC02, 0, 0, 0, 0, true, kHonesty}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the refused letter itself.
class QuestRefusedAnswer : public ::testing::TestWithParam<char> {};

TEST_P(QuestRefusedAnswer, TonesAndReopensFromStoredBit) {
  TestApp t;
  // Horn's bit is set beforehand, so the reopened field must show Y. That differs from every
  // refused character and from the N of a clear bit.
  t.party.image.quest_items.set(0x0100);
  run(t, answer(kHorn, GetParam()));
  EXPECT_TRUE(sounded_one_alert(t));
  EXPECT_EQ(t.party.image.quest_items.get(), 0x0100);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_EQ(waiting_field(t), field_of(kHorn));
  EXPECT_EQ(t.text(row_of(kHorn), 58, 1), "Y");
  // Colours 15, 6 mark an open edit field; the grid shows its values in 14, 6.
  EXPECT_TRUE(t.colours(row_of(kHorn), 58, 1, 15, 6));
}

// The blank is refused here, although a blank number field counts as zero.
INSTANTIATE_TEST_SUITE_P(NotYesOrNo, QuestRefusedAnswer, ::testing::Values('x', ' ', '1', 'z'));

// --- numbers -----------------------------------------------------------------

struct NumberCase {
  const char* name;
  int cell;  // kHonesty or kMovesMade
  // 32 bits wide to hold the largest move count; for Honesty the value is narrowed to the 16 bits
  // of a virtue, which the largest one used, 40000, still fits.
  std::uint32_t stored;
  std::vector<Key> entry;  // keys typed in the field, Enter included
  // Also the expected changes flag: accepting a number sets it even if the value is the same,
  // unlike the yes/no cells.
  bool accepted;
  std::uint32_t expected;  // the stored value afterwards
};
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class QuestNumbers : public ::testing::TestWithParam<NumberCase> {};

// Any cell other than the move count reads the first virtue, so a case for a further cell needs a
// branch here and in the test's setup.
std::uint32_t stored_number(const TestApp& t, int cell) {
  return cell == kMovesMade ? t.party.image.moves_made.get() : t.party.image.virtues[0].get();
}

TEST_P(QuestNumbers, EnterChecksAndStores) {
  const NumberCase& c = GetParam();
  TestApp t;
  if (c.cell == kMovesMade)
    t.party.image.moves_made.set(c.stored);
  else
    t.party.image.virtues[0].set(static_cast<std::uint16_t>(c.stored));
  run(t, to_cell(c.cell) + c.entry);

  EXPECT_EQ(stored_number(t, c.cell), c.expected);
  EXPECT_EQ(t.party.changes_made, c.accepted);
  const int row = row_of(c.cell);
  // Room for ten digits, the longest 32-bit number, and the terminator.
  char shown[16];
  if (c.accepted) {
    EXPECT_TRUE(t.backend.tones().empty());
    // Acceptance moves one cell on: Honesty to the cell below it, and the move count to Blue at
    // the top of the second column.
    EXPECT_EQ(waiting_field(t), field_of(c.cell + 1));
    // The grid was redrawn with the stored value, right-aligned.
    const int width = c.cell == kMovesMade ? 10 : 3;
    std::snprintf(shown, sizeof shown, c.cell == kMovesMade ? "%10u" : "%3u", c.expected);
    EXPECT_EQ(t.text(row, 25, width), shown);
    EXPECT_TRUE(t.colours(row, 25, width, 14, 6));
  } else {
    EXPECT_TRUE(sounded_one_alert(t));
    EXPECT_EQ(waiting_field(t), field_of(c.cell));
    // The same field again, from the stored value and never its cut text.
    std::snprintf(shown, sizeof shown, c.cell == kMovesMade ? "%-10u" : "%-3u", c.stored);
    // The widths in the format are minimums. A stored 5 fills three cells, while 40000 takes five,
    // so the length to compare is measured and not assumed to be 3.
    const int length = static_cast<int>(std::string(shown).size());
    EXPECT_EQ(t.text(row, 25, length), shown);
    EXPECT_TRUE(t.colours(row, 25, length, 15, 6));
  }
}

const std::vector<Key> kEnter{keys::enter};

// A virtue may be 0 to 127, so 127 and 128 stand on either side of the limit. Entries are read as
// numbers, not as plain digits: 1e2 stores 100, 9.9 is cut to 9 and 4e9 stores 4000000000. The
// move count takes the full 32 bits, so 4294967295 is stored and one more is refused, and -1 is
// refused, not wrapped to a large value.
INSTANTIATE_TEST_SUITE_P(
    Entries, QuestNumbers,
    ::testing::Values(NumberCase{"Virtue127", kHonesty, 5, typed("127") + kEnter, true, 127},
                      NumberCase{"Virtue0", kHonesty, 5, typed("0") + kEnter, true, 0},
                      NumberCase{"Virtue128", kHonesty, 5, typed("128") + kEnter, false, 5},
                      NumberCase{"VirtueNegative", kHonesty, 5, typed("-1") + kEnter, false, 5},
                      NumberCase{"VirtueBlankIsZero", kHonesty, 5, typed(" ") + kEnter, true, 0},
                      NumberCase{"VirtueDeletedIsZero", kHonesty, 5, repeat(keys::del, 3) + kEnter, true, 0},
                      NumberCase{"VirtueExponent", kHonesty, 5, typed("1e2") + kEnter, true, 100},
                      NumberCase{"VirtueFractionTruncated", kHonesty, 5, typed("9.9") + kEnter, true, 9},
                      NumberCase{"VirtueUntouchedStoredAgain", kHonesty, 42, kEnter, true, 42},
                      // Only a file can bring these; the stored value is judged, not its cut text.
                      NumberCase{"FileVirtue128Kept", kHonesty, 128, kEnter, false, 128},
                      NumberCase{"FileVirtue500Kept", kHonesty, 500, kEnter, false, 500},
                      NumberCase{"FileVirtue40000Kept", kHonesty, 40000, kEnter, false, 40000},
                      // Cut to three characters these would read 100 and 127, both in range.
                      NumberCase{"FileVirtue1000Kept", kHonesty, 1000, kEnter, false, 1000},
                      NumberCase{"FileVirtue1275Kept", kHonesty, 1275, kEnter, false, 1275},
                      NumberCase{"FileVirtue40000Replaced", kHonesty, 40000, typed("7") + kEnter, true, 7},
                      NumberCase{"MovesLargest", kMovesMade, 0, typed("4294967295") + kEnter, true, 4294967295u},
                      NumberCase{"MovesOneAboveLargest", kMovesMade, 12, typed("4294967296") + kEnter, false, 12},
                      NumberCase{"MovesNegative", kMovesMade, 12, typed("-1") + kEnter, false, 12},
                      NumberCase{"MovesUntouchedLargestStoredAgain", kMovesMade, 4294967295u, kEnter, true,
                                 4294967295u},
                      NumberCase{"MovesExponent", kMovesMade, 0, typed("4e9") + kEnter, true, 4000000000u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuestEditor, RefusedFileVirtueStaysUntilAValidEntry) {
  TestApp t;
  t.party.image.virtues[0].set(500);
  // The first two Enters each refuse the 500 with a tone. Typing then replaces the whole old text,
  // so the result is 12 and not 120, which would also be in range.
  run(t, std::vector{keys::enter, keys::enter} + typed("12") + kEnter);
  EXPECT_EQ(t.backend.tones().size(), 2u);
  EXPECT_EQ(t.party.image.virtues[0].get(), 12);
  EXPECT_EQ(waiting_field(t), field_of(1));
}

TEST(QuestEditor, ShrunkFileVirtueLeavesNoStaleDigits) {
  TestApp t;
  t.party.image.virtues[0].set(40000);
  run(t, typed("5") + kEnter);
  // 40000 covered columns 25 to 29. The new value needs only 25 to 27, so the last two cells must
  // be blank again and back in the colours 14, 1 of the area around the field.
  EXPECT_EQ(t.text(5, 25, 5), "  5  ");
  EXPECT_TRUE(t.colours(5, 28, 2, 14, 1));
}

struct EditTextCase {
  const char* name;
  int cell;
  std::string expected;  // the field as opened, in edit colours
};
void PrintTo(const EditTextCase& c, std::ostream* out) { *out << c.name; }

class QuestEditText : public ::testing::TestWithParam<EditTextCase> {};

// The grid aligns numbers to the right, the open field to the left: Valor's 17 must read "17 "
// here, with the blank inside the edit colours. Only moves are pressed, so the field is seen just
// as it opened.
TEST_P(QuestEditText, FieldOpensLeftAligned) {
  const EditTextCase& c = GetParam();
  TestApp t;
  t.party.image.virtues[2].set(17);
  t.party.image.moves_made.set(1234);
  t.party.image.runes = 0x01;
  // The stones are left as the new party has them, and Blue has to open with N from that.
  run(t, to_cell(c.cell));
  const int width = static_cast<int>(c.expected.size());
  EXPECT_EQ(t.text(row_of(c.cell), column_of(c.cell), width), c.expected);
  EXPECT_TRUE(t.colours(row_of(c.cell), column_of(c.cell), width, 15, 6));
}

INSTANTIATE_TEST_SUITE_P(Kinds, QuestEditText,
                         ::testing::Values(EditTextCase{"Virtue", kValor, "17 "},
                                           EditTextCase{"Moves", kMovesMade, "1234      "},
                                           EditTextCase{"SetBit", kRuneOfHonesty, "Y"},
                                           EditTextCase{"ClearBit", kBlue, "N"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- keys that store nothing -------------------------------------------------

struct StayKey {
  const char* name;
  Key key;
};
void PrintTo(const StayKey& c, std::ostream* out) { *out << c.name; }

class QuestStayKeys : public ::testing::TestWithParam<StayKey> {};

// A kept 9 would be stored by the Enter, and a key that moved on would put the cursor one cell
// further than expected. The changes flag is set by the Enter, which stores the 0 again, and not
// by the key under test.
TEST_P(QuestStayKeys, KeepTheCellAndDiscardTheTyping) {
  TestApp t;
  // 9 typed, then the key: the field reopens on Honesty from the stored 0,
  // so the Enter stores 0 and moves on to Compassion.
  run(t, typed("9") + std::vector{GetParam().key, keys::enter});
  EXPECT_EQ(t.party.image.virtues[0].get(), 0);
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_EQ(waiting_field(t), field_of(1));
}

INSTANTIATE_TEST_SUITE_P(F11AndF12, QuestStayKeys,
                         ::testing::Values(StayKey{"F11", keys::f11}, StayKey{"F12", keys::f12},
                                           StayKey{"OpenBracket", Key::ch('[')}, StayKey{"CloseBracket", Key::ch(']')}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backend that lets a test change the party image just before the first
// key is read, behind the editor's back: afterwards the screen shows the
// change only if the grid was redrawn.
class MeddlingBackend : public HeadlessBackend {
 public:
  // May be left empty, in which case the backend behaves like its base class.
  std::function<void()> before_first_key;
  Key read_key() override {
    // The exchange empties the member before the callback runs, so later reads skip it and the
    // change happens exactly once. The scripted key is fetched afterwards.
    if (before_first_key) std::exchange(before_first_key, nullptr)();
    return HeadlessBackend::read_key();
  }
};

// The member order matters: the screen is built on the backend, and the app on the screen, party
// and files, and members are constructed in the order they are declared.
struct MeddledApp {
  MeddlingBackend backend;
  Screen screen{backend};
  Party party;
  PosixFileOps files;
  App app{screen, party, files};
};

struct RedrawCase {
  const char* name;
  std::vector<Key> keys;
  // Whether Valor's new value is expected to show up on the screen.
  bool redrawn;
};
void PrintTo(const RedrawCase& c, std::ostream* out) { *out << c.name; }

class QuestRedraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(QuestRedraw, GridRedrawnOnlyAfterProcessedEntriesAndMoves) {
  MeddledApp m;
  // By the first read the editor has drawn the grid with Valor at 0. The 77 is then in the party
  // but not on the screen, and only a new drawing of the grid brings it there.
  m.backend.before_first_key = [&] { m.party.image.virtues[kValor].set(77); };
  press_all(m.backend, GetParam().keys);
  // Esc makes the editor return, while the other scripts run out and end in ScriptEnded. Both are
  // normal ends here, and the screen is checked after either.
  try {
    edit_quest_items(m.app);
  } catch (const ScriptEnded&) {
  }
  // The row text is indexed from 0, so offset 24 is column 25, where Valor's three cells begin.
  const auto valor = m.screen.model().row_text(row_of(kValor));
  EXPECT_EQ(std::string(valor.data() + 24, 3), GetParam().redrawn ? " 77" : "  0");
}

// 200 is above the limit of 127, so its Enter is refused and reopens the field without a redraw,
// while the plain Enter stores the 0 again and redraws. None of these keys opens Valor itself, so
// the 77 can come only from the grid.
INSTANTIATE_TEST_SUITE_P(Keys, QuestRedraw,
                         ::testing::Values(RedrawCase{"F11", {keys::f11}, false}, RedrawCase{"F12", {keys::f12}, false},
                                           RedrawCase{"OpenBracket", {Key::ch('[')}, false},
                                           RedrawCase{"CloseBracket", {Key::ch(']')}, false},
                                           RedrawCase{"RefusedEntry", typed("200") + std::vector{keys::enter}, false},
                                           RedrawCase{"Escape", {keys::esc}, false},
                                           RedrawCase{"Down", {keys::down}, true}, RedrawCase{"Up", {keys::up}, true},
                                           RedrawCase{"Enter", {keys::enter}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- visits ------------------------------------------------------------------

TEST(QuestEditor, EscReturnsAtOnceStoringNothing) {
  TestApp t;
  t.party.image.virtues[0].set(5);
  press_all(t.backend, typed("9") + std::vector{keys::esc});
  // The script holds nothing after Esc, so a further read would end in an exception. The typed 9
  // never got its Enter and must be lost.
  EXPECT_NO_THROW(edit_quest_items(t.app));
  EXPECT_EQ(t.party.image.virtues[0].get(), 5);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_TRUE(t.backend.tones().empty());
}

TEST(QuestEditor, EveryVisitStartsAtHonesty) {
  TestApp t;
  // Three Ups go from Honesty to cell 31. The second visit gets no keys, so it waits in the cell
  // it opened with, which would be 31 if the place were carried over.
  press_all(t.backend, repeat(keys::up, 3) + std::vector{keys::esc});
  edit_quest_items(t.app);
  t.run_until_script_ends([&] { edit_quest_items(t.app); });
  EXPECT_EQ(waiting_field(t), field_of(kHonesty));
}

}  // namespace
}  // namespace varnethil
