/*
 * Plays scripted keys and pastes into a TestApp, lets edit_field consume them, and compares what
 * is left: the text, the exit code, the edited flag, the cells, the cursor and the alert tones.
 * Some tests go through run_edit, which queues keys, builds the EditText and makes the call;
 * others call edit_field directly so that they can look at the EditText afterwards or edit it
 * twice. Keys have to be queued before the call, because it returns only on an ending key. A
 * script that runs out without one makes it throw ScriptEnded.
 */
#include "screen/field_editor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;
using enum FieldExit;

// Screen rows and columns count from 1, while positions in the field count from 0, so position 2
// of the field is column 22.
constexpr int kRow = 12, kColumn = 20;

// One scripted edit: the text passed in, the keys, and what must come back.
struct FieldCase {
  // Goes into SCOPED_TRACE, so a failure names the row of the table it came from.
  const char* what;
  const char* text;
  int width;
  std::vector<Key> keys;
  // nullopt: the keys leave the editor waiting for another key. The run then
  // ends it with Esc, which keeps the buffer and the cursor as they stand.
  std::optional<FieldExit> exit;
  // Padded with blanks to the full width once an edit has been made, but not before: "Bob" in a
  // field of 8 comes back as "Bob" after Enter alone and as "Al      " after typing "Al".
  const char* result;  // the buffer up to its NUL
  // Covers the width even where the text is shorter, and runs past it where the text is longer:
  // "150" in a field of 2 shows all three characters although the result is "15".
  const char* shown;   // the screen from the field's first column
  // Cursor moves, refused keys and ignored keys leave this false. Blanking a position that already
  // held a blank still sets it, as when End and Backspace act on "Bob" in a field of 6.
  bool edited;
  int alert_tones;
  int cursor = -1;  // the position awaited at when the script ends (-1: unchecked)
};

// Copied out of the EditText and the FieldResult, since both are gone when run_edit returns.
struct Outcome {
  FieldExit exit = FIELD_ENTER;
  std::string result;
  bool edited = false;
  // True when the result is no longer than the width, so a text that was not cut at the field's
  // end makes it false.
  bool nul_at_width = false;
};

// Runs the edit on the text as a caller's buffer would hold it, 'Z' after
// its NUL, so any byte beyond the text that leaks into the result shows.
Outcome run_edit(TestApp& t, const char* text, int width, const std::vector<Key>& keys) {
  // The whole script is queued before the edit starts. Its last key has to end the edit, or
  // ScriptEnded leaves run_edit before an Outcome exists.
  for (const Key& key : keys) t.backend.press(key);
  std::string buffer(text);
  // For "12" the buffer holds '1', '2', NUL and eight 'Z'. The NUL has to be appended by count, as
  // a string literal would end at it.
  buffer.append(1, '\0').append(8, 'Z');
  EditText edited(buffer, width);
  Outcome out;
  const FieldResult result = edit_field(t.screen, edited, kRow, kColumn, Colours{15, 14});
  out.exit = result.exit;
  out.edited = result.edited;
  out.result = edited.str();
  out.nul_at_width = out.result.size() <= static_cast<std::size_t>(width);
  return out;
}

// Counts the tones of the whole run and checks each one's pitch and length on the way, so a case
// that expects one refusal also fails if the tone is a different one. A wrong tone is reported but
// still counted.
int alert_tones(const TestApp& t) {
  int n = 0;
  for (const RecordedTone& tone : t.backend.tones()) {
    EXPECT_NEAR(tone.frequency_hz, 5013.0, 1.0);  // 1193180 / 238
    EXPECT_EQ(tone.duration_ms, 200);
    ++n;
  }
  return n;
}

Key ch(char c) { return Key::ch(c); }

// The first typed character blanks the field and lands on position 0 wherever the cursor was:
// "345" after End, Left and '9' is "9  " with the cursor at 1. One past the end it is refused
// instead and nothing is blanked. Later characters go in at the cursor, even after Backspace: '5',
// '6', Backspace, '7' gives "57  ". Del and Backspace alone do not count as typing, so a character
// after them still blanks everything. Del pulls the rest left, while Backspace only blanks the
// position before the cursor: "abcde" becomes "a cde".
const FieldCase kCases[] = {
    {"Enter at once returns the text", "12", 2, {keys::enter}, FIELD_ENTER, "12", "12", false, 0},
    {"typing blanks the field first", "12", 2, {ch('7'), keys::enter}, FIELD_ENTER, "7 ", "7 ", true, 0},
    {"typing after Right still starts at the first position",
     "12",
     2,
     {keys::right, ch('7'), keys::enter},
     FIELD_ENTER,
     "7 ",
     "7 ",
     true,
     0},
    {"typing after End-Left starts at the first position",
     "345",
     3,
     {keys::end, keys::left, ch('9')},
     std::nullopt,
     "9  ",
     "9  ",
     true,
     0,
     1},
    {"a full field refuses one more character",
     "12",
     2,
     {ch('3'), ch('4'), ch('5'), keys::enter},
     FIELD_ENTER,
     "34",
     "34",
     true,
     1},
    {"End and a character refuses without blanking",
     "12",
     2,
     {keys::end, ch('9'), keys::enter},
     FIELD_ENTER,
     "12",
     "12",
     false,
     1},
    {"End then Backspace blanks the last position",
     "12",
     2,
     {keys::end, keys::backspace},
     std::nullopt,
     "1 ",
     "1 ",
     true,
     0,
     1},
    {"Right up to one past the end, then refused",
     "12",
     2,
     {keys::right, keys::right, keys::right},
     std::nullopt,
     "12",
     "12",
     false,
     1,
     2},
    {"Left at the first position is refused", "12", 2, {keys::left}, std::nullopt, "12", "12", false, 1, 0},
    {"Backspace at the first position is refused", "12", 2, {keys::backspace}, std::nullopt, "12", "12", false, 1, 0},
    {"Left moves back", "123", 3, {keys::end, keys::left, keys::left}, std::nullopt, "123", "123", false, 0, 1},
    {"Home goes to the first position",
     "123",
     3,
     {keys::right, keys::right, keys::home, keys::left},
     std::nullopt,
     "123",
     "123",
     false,
     1,
     0},
    {"Del at the first position pulls the rest left",
     "12345",
     5,
     {keys::del},
     std::nullopt,
     "2345 ",
     "2345 ",
     true,
     0,
     0},
    {"Del in the middle",
     "12345",
     5,
     {keys::right, keys::right, keys::del},
     std::nullopt,
     "1245 ",
     "1245 ",
     true,
     0,
     2},
    {"Del one past the end blanks only the last position",
     "12345",
     5,
     {keys::end, keys::del},
     std::nullopt,
     "1234 ",
     "1234 ",
     true,
     0,
     5},
    {"Backspace in the middle, then typing blanks the field",
     "abcde",
     5,
     {keys::right, keys::right, keys::backspace},
     std::nullopt,
     "a cde",
     "a cde",
     true,
     0,
     1},
    {"typing after Backspace blanks the whole field",
     "abcde",
     5,
     {keys::right, keys::right, keys::backspace, ch('x')},
     std::nullopt,
     "x    ",
     "x    ",
     true,
     0,
     1},
    {"typing after Del blanks the whole field",
     "12345",
     5,
     {keys::del, ch('x'), keys::enter},
     FIELD_ENTER,
     "x    ",
     "x    ",
     true,
     0},
    {"Enter keeps an edit made with Del alone",
     "12345",
     5,
     {keys::del, keys::del, keys::enter},
     FIELD_ENTER,
     "345  ",
     "345  ",
     true,
     0},
    {"typing then Backspace and more typing continue in place",
     "1234",
     4,
     {ch('5'), ch('6'), keys::backspace, ch('7'), keys::enter},
     FIELD_ENTER,
     "57  ",
     "57  ",
     true,
     0},
    {"Esc keeps what was typed", "123", 3, {ch('9'), keys::esc}, FIELD_ESCAPE, "9  ", "9  ", true, 0},
    {"\"[\" is never typed", "12", 2, {ch('[')}, FIELD_F11, "12", "12", false, 0},
    {"\"]\" is never typed, also after typing", "12", 2, {ch('4'), ch(']')}, FIELD_F12, "4 ", "4 ", true, 0},
    {"ignored keys: no change, no tone",
     "12",
     2,
     {keys::insert, keys::f1, Key::ext(68), Key::ext(16), Key::ext(119), Key::ext(200), Key::ext(0), ch(1), ch(7),
      ch(10), ch(31), ch(127), ch(static_cast<char>(128)), ch(static_cast<char>(255))},
     std::nullopt,
     "12",
     "12",
     false,
     0,
     0},
    {"a printable key one past the end of a blanked field",
     "12",
     2,
     {ch('1'), ch('2'), ch('3')},
     std::nullopt,
     "12",
     "12",
     true,
     1,
     2},
    // A text shorter than the field (a player name).
    {"short text: Enter returns it unchanged", "Bob", 8, {keys::enter}, FIELD_ENTER, "Bob", "Bob     ", false, 0},
    {"short text: Esc after cursor moves returns it unchanged",
     "Bob",
     8,
     {keys::end, keys::left, keys::home, keys::right, keys::esc},
     FIELD_ESCAPE,
     "Bob",
     "Bob     ",
     false,
     0},
    {"short text: empty", "", 5, {keys::tab}, FIELD_TAB, "", "     ", false, 0},
    {"short text: typing fills the whole width",
     "Bob",
     8,
     {ch('A'), ch('l'), keys::enter},
     FIELD_ENTER,
     "Al      ",
     "Al      ",
     true,
     0},
    {"short text: Del pulls blanks in", "Bob", 6, {keys::del, keys::enter}, FIELD_ENTER, "ob    ", "ob    ", true, 0},
    {"short text: Backspace past its end works on blanks",
     "Bob",
     6,
     {keys::end, keys::backspace, keys::enter},
     FIELD_ENTER,
     "Bob   ",
     "Bob   ",
     true,
     0},
    {"short text: Right runs to the field's end",
     "Bob",
     4,
     {keys::right, keys::right, keys::right, keys::right, keys::right, keys::enter},
     FIELD_ENTER,
     "Bob",
     "Bob ",
     false,
     1},
    // A text longer than the field.
    {"long text: shown whole, cut to width", "150", 2, {keys::enter}, FIELD_ENTER, "15", "150", false, 0},
    {"long text: typing overwrites the field only",
     "12345",
     2,
     {ch('7'), keys::enter},
     FIELD_ENTER,
     "7 ",
     "7 345",
     true,
     0},
    {"long text: Del rewrites the cut text",
     "12345",
     3,
     {keys::del, keys::enter},
     FIELD_ENTER,
     "23 ",
     "23 45",
     true,
     0},
};

// Runs each row in a new TestApp, so tones, cells and the cursor left by one row cannot satisfy or
// spoil the next.
TEST(EditField, ScriptedCases) {
  for (const FieldCase& c : kCases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    std::vector<Key> script = c.keys;
    // Without this Esc the call would run out of keys and throw. It pairs with value_or below,
    // which then expects FIELD_ESCAPE as the exit.
    if (!c.exit) script.push_back(keys::esc);
    const Outcome out = run_edit(t, c.text, c.width, script);
    EXPECT_EQ(out.exit, c.exit.value_or(FIELD_ESCAPE));
    EXPECT_EQ(out.result, c.result);
    EXPECT_TRUE(out.nul_at_width);
    EXPECT_EQ(out.edited, c.edited);
    EXPECT_EQ(alert_tones(t), c.alert_tones);
    // Taken from the expected screen text and not from the width, because a long text also colours
    // the cells past the field's width.
    const int shown_length = static_cast<int>(std::strlen(c.shown));
    EXPECT_EQ(t.text(kRow, kColumn, shown_length), c.shown);
    // The background passed in is 14 and the cells hold 6: only its low three bits reach the
    // screen, 14 - 8 = 6.
    EXPECT_TRUE(t.colours(kRow, kColumn, shown_length, 15, 6)) << "field colours";
    EXPECT_EQ(t.text(kRow, kColumn + shown_length, 4), "    ") << "nothing written after the field";
    // 7 on 0 is what a cell holds that nobody has written to, so this also catches blanks written
    // after the field, which the text check above would miss.
    EXPECT_TRUE(t.colours(kRow, kColumn + shown_length, 4, 7, 0));
    if (c.cursor >= 0) {
      EXPECT_EQ(t.screen.model().row(), kRow);
      // A cursor equal to the width is valid and means one past the end: 5 in a field of 5 is
      // column 25.
      EXPECT_EQ(t.screen.model().column(), kColumn + c.cursor) << "cursor position";
    }
    // An edit that ended too early would leave keys in the queue, even if its exit code happened
    // to match.
    EXPECT_EQ(t.backend.keys_left(), 0u);
  }
}

// Ending keys leave the text, the edited flag and the tones untouched when pressed first. The two
// brackets share their codes with F11 and F12, which is why twelve keys give only ten codes.
TEST(EditField, EveryEndingKeyGivesItsCode) {
  const std::pair<Key, FieldExit> endings[] = {
      {keys::enter, FIELD_ENTER}, {keys::page_up, FIELD_PAGE_UP}, {keys::page_down, FIELD_PAGE_DOWN},
      {keys::esc, FIELD_ESCAPE},  {keys::tab, FIELD_TAB},         {keys::shift_tab, FIELD_BACK_TAB},
      {keys::up, FIELD_UP},       {keys::down, FIELD_DOWN},       {keys::f11, FIELD_F11},
      {keys::f12, FIELD_F12},     {Key::ch('['), FIELD_F11},      {Key::ch(']'), FIELD_F12},
  };
  for (const auto& [key, code] : endings) {
    // The trace shows the code's number, so a bracket and its function key give the same trace.
    SCOPED_TRACE(static_cast<int>(code));
    TestApp t;
    const Outcome out = run_edit(t, "42", 2, {key});
    EXPECT_EQ(out.exit, code);
    EXPECT_EQ(out.result, "42");
    EXPECT_FALSE(out.edited);
    EXPECT_EQ(t.text(kRow, kColumn, 2), "42");
    EXPECT_TRUE(t.backend.tones().empty());
  }
}

// press_ahead puts a key behind the one before it, already waiting when that one is read. Here
// '8', '9' and the Enter are dropped, which leaves '7' and Right as the keys that count.
TEST(EditField, KeysTypedAheadAreDiscarded) {
  TestApp t;
  // Three characters faster than they are read count as the first; an Enter
  // typed ahead of a key is lost as well.
  t.backend.press(Key::ch('7')).press_ahead(Key::ch('8')).press_ahead(Key::ch('9'));
  t.backend.press(keys::right).press_ahead(keys::enter);
  EditText text("123", 3);
  // With its Enter dropped the script has no ending key, so the exception is the expected way out.
  // The edit is made in the EditText itself, which is why the text can still be checked after the
  // throw.
  EXPECT_THROW(edit_field(t.screen, text, kRow, kColumn, Colours{15, 14}), ScriptEnded);
  EXPECT_EQ(text.view(), "7  ");
  // '7' leaves the cursor at position 1 and Right moves it to 2.
  EXPECT_EQ(t.screen.model().column(), kColumn + 2);
}

TEST(EditField, ExtendedKeyTypedAheadIsDiscardedWhole) {
  TestApp t;
  // The scan code of a discarded key must not be read as a character: Home's
  // scan code 71 is "G".
  t.backend.press(keys::right).press_ahead(keys::home).press(keys::enter);
  EditText text("123", 3);
  EXPECT_EQ(edit_field(t.screen, text, kRow, kColumn, Colours{15, 14}).exit, FIELD_ENTER);
  // Had 'G' been read as a typed character, it would have blanked the field and left "G  ".
  EXPECT_EQ(text.view(), "123");
}

TEST(EditField, KeyTypedAheadOfARefusedKeyIsLost) {
  TestApp t;
  // Left is refused at position 0 and sounds the tone. The '5' waiting behind it is dropped all
  // the same; otherwise the text would become "5 ".
  t.backend.press(keys::left).press_ahead(Key::ch('5')).press(keys::enter);
  EditText text("12", 2);
  EXPECT_EQ(edit_field(t.screen, text, kRow, kColumn, Colours{15, 14}).exit, FIELD_ENTER);
  EXPECT_EQ(text.view(), "12");
  EXPECT_EQ(t.backend.tones().size(), 1u);
}

TEST(EditField, ShowsTheCursorAndWritesOnlyInFieldColours) {
  TestApp t;
  // Hidden beforehand, so that finding it visible at the end proves edit_field turned it on.
  t.screen.set_cursor_visible(false);
  // Lays 79 blanks in the label colours over columns 1 to 79. They make a stray write beside the
  // field visible, since it would change 14 on 1.
  t.screen.print_at(kRow, 1, kLabelColours, "%79s", "");
  // 'x' blanks the field and leaves "x    " with the cursor at 1, Del there pulls in blanks, and
  // Backspace then blanks the 'x', so the text ends as five blanks.
  t.backend.press(Key::ch('x')).press(keys::del).press(keys::backspace).press(keys::enter);
  EditText text("abcde", 5);
  EXPECT_EQ(edit_field(t.screen, text, kRow, kColumn, Colours{14, 14}).exit, FIELD_ENTER);
  EXPECT_TRUE(t.screen.model().cursor_visible());
  EXPECT_EQ(text.view(), "     ");
  EXPECT_TRUE(t.colours(kRow, kColumn, 5, 14, 6));
  EXPECT_TRUE(t.colours(kRow, 1, kColumn - 1, 14, 1));
  // The field covers columns 20 to 24, so this checks the 55 columns from 25 to 79.
  EXPECT_TRUE(t.colours(kRow, kColumn + 5, 79 - (kColumn + 4), 14, 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == kRow) continue;
    EXPECT_TRUE(t.colours(row, 1, kScreenColumns, 7, 0)) << row;
  }
}

// The first call ends with the cursor one past the end. If the second call kept that position, '8'
// would be refused and the text would stay "5 ".
TEST(EditField, EachCallStartsAfresh) {
  TestApp t;
  EditText text("12", 2);
  t.backend.press(Key::ch('5')).press(keys::end).press(keys::tab);
  EXPECT_EQ(edit_field(t.screen, text, kRow, kColumn, Colours{15, 14}).exit, FIELD_TAB);
  // The next call starts at the first position with the mark clear.
  t.backend.press(Key::ch('8')).press(keys::enter);
  const FieldResult result = edit_field(t.screen, text, kRow, kColumn, Colours{15, 14});
  EXPECT_EQ(result.exit, FIELD_ENTER);
  EXPECT_EQ(text.view(), "8 ");
  EXPECT_TRUE(result.edited);
}

TEST(EditField, ShortTextNeverTakesBytesAfterItsNul) {
  // A name buffer as the file gives it: old bytes after the NUL.
  TestApp t;
  // The explicit length carries the view past the first NUL; built from the literal alone it would
  // end after "Ann".
  EditText name(std::string_view("Ann\0QQQQQQQQQQQ", 16), 15);
  // End goes to position 15, beyond the NUL, and Backspace blanks position 14. This edit makes the
  // padding part of the result, and it has to be blanks and not the old 'Q' bytes.
  t.backend.press(keys::end).press(keys::backspace).press(keys::enter);
  EXPECT_EQ(edit_field(t.screen, name, kRow, kColumn, Colours{14, 14}).exit, FIELD_ENTER);
  EXPECT_EQ(name.view(), "Ann            ");
  EXPECT_EQ(t.text(kRow, kColumn, 16), "Ann             ");
}

}  // namespace
}  // namespace varnethil

namespace varnethil {
namespace {

// A paste is typed as keys are, as one key: what does not fit, brackets and
// bytes outside 32-126 are dropped without a tone.
TEST(EditField, PasteIsTypedAsOneKey) {
  struct Case {
    const char* what;
    const char* text;
    int width;
    std::vector<Key> before;  // keys before the paste
    std::string pasted;
    // Also compared with the screen, over its own length only: an unchanged "Iolo" checks four
    // cells of the ten.
    const char* result;
    bool edited;
    int alert_tones;
  };
  // The first character that is accepted blanks the field, so a paste with none leaves "Iolo" as
  // it was. After "Sir " the five letters of "Dupre" fill positions 4 to 8 and leave one blank.
  // The literal ending in \xa9 is split before "D" because D is a hex digit and would be taken
  // into the escape.
  const Case cases[] = {
      {"blanks the field when nothing was typed", "Iolo", 10, {}, "Dupre", "Dupre     ", true, 0},
      {"goes on after typed characters",
       "Iolo",
       10,
       {Key::ch('S'), Key::ch('i'), Key::ch('r'), Key::ch(' ')},
       "Dupre",
       "Sir Dupre ",
       true,
       0},
      {"stops at the width without a tone", "12", 5, {}, "1234567890", "12345", true, 0},
      {"in a full field types nothing and is silent", "12", 2, {Key::ch('3'), Key::ch('4')}, "56", "34", true, 0},
      {"drops brackets, controls and bytes past 126",
       "Iolo",
       10,
       {},
       "[A]\tB\x1b\r\nC\x7f\xc3\xa9"
       "D",
       "ABCD      ",
       true,
       0},
      {"of dropped bytes only leaves the field as it was", "Iolo", 10, {}, "[]\r\n", "Iolo", false, 0},
      {"empty leaves the field as it was", "Iolo", 10, {}, "", "Iolo", false, 0},
      {"after End types nothing and is silent", "345", 3, {keys::end}, "9", "345", false, 0},
      {"after End-Left starts at the first position, like a key",
       "345",
       3,
       {keys::end, keys::left},
       "9",
       "9  ",
       true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    for (const Key& key : c.before) t.backend.press(key);
    t.backend.paste(c.pasted).press(keys::enter);
    // The script is empty because the keys and the paste are already queued in order; keys passed
    // here would come after the Enter.
    const Outcome out = run_edit(t, c.text, c.width, {});
    EXPECT_EQ(out.exit, FIELD_ENTER);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.edited, c.edited);
    EXPECT_EQ(alert_tones(t), c.alert_tones);
    EXPECT_EQ(t.text(kRow, kColumn, static_cast<int>(std::strlen(c.result))), c.result);
  }
}

// Typed keys keep the rule that keys waiting behind one are dropped; a paste
// counts as one key for it, both ways.
TEST(EditField, PasteAndKeysTypedAheadOfEachOther) {
  TestApp behind;
  // 'x' and 'y' wait behind the paste and are dropped together, as they would be behind a single
  // key.
  behind.backend.paste("Ann").press_ahead(Key::ch('x')).press_ahead(Key::ch('y')).press(keys::enter);
  EXPECT_EQ(run_edit(behind, "Iolo", 6, {}).result, "Ann   ");

  TestApp ahead;
  // The true makes the paste wait behind the 'B', so the whole of it is lost and not just its
  // first character.
  ahead.backend.press(Key::ch('B')).paste("ob", true).press(keys::enter);
  EXPECT_EQ(run_edit(ahead, "Iolo", 6, {}).result, "B     ");

  TestApp two;
  // A paste waiting behind another paste is dropped too, so the texts never join into "AnnBob".
  two.backend.paste("Ann").paste("Bob", true).press(keys::enter);
  EXPECT_EQ(run_edit(two, "Iolo", 6, {}).result, "Ann   ");
}

}  // namespace
}  // namespace varnethil
