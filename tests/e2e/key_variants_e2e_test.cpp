// The byte sequences terminals send for each key, in the menu and in a
// field: each must be one key with the effect that key has there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

// In the menu, from the highlight on "Edit Armour" (row 8). kSave: the save
// of F2 and Ctrl-S, which with nothing changed says so on row 16.
enum class InMenu { kToRow, kTone, kNothing, kOpensArmour, kSave };

// In the food field of the supplies screen ("123456" at row 5, columns
// 10-19), entered afresh, after the preparation.
enum class Prepare { kRight, kTypeNine };

struct KeyCase {
  const char* name;
  std::string bytes;
  InMenu menu;
  int menu_row;  // kToRow: the highlighted row after the key
  Prepare prepare;
  int row, column;         // the cursor after the key; 0 0: unchanged, then a Right moves it
  const char* field_text;  // the food field after the key, columns 10-19
};

constexpr const char* kFood = "123456    ";

const KeyCase kKeys[] = {
    // name              bytes          menu                 row  prepare            cursor   field
    {"HomeCsi", "\x1b[H", InMenu::kToRow, 7, Prepare::kRight, 5, 10, kFood},
    {"HomeTilde", "\x1b[1~", InMenu::kToRow, 7, Prepare::kRight, 5, 10, kFood},
    {"HomeSs3", "\x1bOH", InMenu::kToRow, 7, Prepare::kRight, 5, 10, kFood},
    {"HomeRxvt", "\x1b[7~", InMenu::kToRow, 7, Prepare::kRight, 5, 10, kFood},
    {"EndCsi", "\x1b[F", InMenu::kToRow, 14, Prepare::kRight, 5, 20, kFood},
    {"EndTilde", "\x1b[4~", InMenu::kToRow, 14, Prepare::kRight, 5, 20, kFood},
    {"EndSs3", "\x1bOF", InMenu::kToRow, 14, Prepare::kRight, 5, 20, kFood},
    {"EndRxvt", "\x1b[8~", InMenu::kToRow, 14, Prepare::kRight, 5, 20, kFood},
    {"Up", "\x1b[A", InMenu::kToRow, 7, Prepare::kRight, 11, 10, "566B"},
    {"UpApplication", "\x1bOA", InMenu::kToRow, 7, Prepare::kRight, 11, 10, "566B"},
    {"Down", "\x1b[B", InMenu::kToRow, 9, Prepare::kRight, 6, 10, "4321 "},
    {"DownApplication", "\x1bOB", InMenu::kToRow, 9, Prepare::kRight, 6, 10, "4321 "},
    {"Right", "\x1b[C", InMenu::kToRow, 9, Prepare::kRight, 5, 12, kFood},
    {"RightApplication", "\x1bOC", InMenu::kToRow, 9, Prepare::kRight, 5, 12, kFood},
    {"Left", "\x1b[D", InMenu::kToRow, 7, Prepare::kRight, 5, 10, kFood},
    {"LeftApplication", "\x1bOD", InMenu::kToRow, 7, Prepare::kRight, 5, 10, kFood},
    {"PageUp", "\x1b[5~", InMenu::kTone, 0, Prepare::kRight, 11, 10, "566B"},
    {"PageDown", "\x1b[6~", InMenu::kTone, 0, Prepare::kRight, 6, 10, "4321 "},
    {"Delete", "\x1b[3~", InMenu::kTone, 0, Prepare::kRight, 5, 11, "13456     "},
    {"Insert", "\x1b[2~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F1", "\x1bOP", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F2", "\x1bOQ", InMenu::kSave, 0, Prepare::kRight, 0, 0, kFood},
    {"F3", "\x1bOR", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F4", "\x1bOS", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F1Console", "\x1b[[A", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F5", "\x1b[15~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F6", "\x1b[17~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F7", "\x1b[18~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F8", "\x1b[19~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F9", "\x1b[20~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F10", "\x1b[21~", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"F11", "\x1b[23~", InMenu::kTone, 0, Prepare::kTypeNine, 5, 10, kFood},
    {"F12", "\x1b[24~", InMenu::kTone, 0, Prepare::kTypeNine, 5, 10, kFood},
    {"ShiftTab", "\x1b[Z", InMenu::kTone, 0, Prepare::kRight, 11, 10, "566B"},
    {"Tab", "\t", InMenu::kNothing, 0, Prepare::kRight, 6, 10, "4321 "},
    {"Backspace127", "\x7f", InMenu::kNothing, 0, Prepare::kRight, 5, 10, " 23456    "},
    {"Backspace8", "\x08", InMenu::kNothing, 0, Prepare::kRight, 5, 10, " 23456    "},
    {"EnterCr", "\r", InMenu::kOpensArmour, 0, Prepare::kRight, 6, 10, "4321 "},
    {"KeypadEnter", "\x1bOM", InMenu::kOpensArmour, 0, Prepare::kRight, 6, 10, "4321 "},
    {"AltX", "\x1bx", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    {"CtrlUp", "\x1b[1;5A", InMenu::kTone, 0, Prepare::kRight, 0, 0, kFood},
    // Control keys the terminal driver could take for itself: none may
    // freeze output, swallow the next key or be typed.
    {"CtrlS", "\x13", InMenu::kSave, 0, Prepare::kRight, 0, 0, kFood},
    {"CtrlQ", "\x11", InMenu::kNothing, 0, Prepare::kRight, 0, 0, kFood},
    {"CtrlV", "\x16", InMenu::kNothing, 0, Prepare::kRight, 0, 0, kFood},
    {"CtrlO", "\x0f", InMenu::kNothing, 0, Prepare::kRight, 0, 0, kFood},
};

// Terminal types whose entries define keys of their own.
const char* const kTerms[] = {"xterm-256color", "screen", "linux", "vt100"};

constexpr int kArmourRow = 8, kSuppliesRow = 13;

// The menu row whose first letter stands out from the blank ground
// (another background, or reverse video); 0 when none or several.
int highlighted_row(TmuxSession& session) {
  const auto rows = session.capture_styled();
  if (rows.size() < 14) return 0;
  int found = 0;
  for (int row = 7; row <= 14; ++row) {
    const StyledRow& cells = rows[row - 1];
    for (const StyledCell& cell : cells) {
      if (cell.text == " ") continue;
      if (cell.background != cells.front().background || cell.reverse != cells.front().reverse) {
        if (found) return 0;
        found = row;
      }
      break;
    }
  }
  return found;
}

std::string field_text(TmuxSession& session, int row, std::size_t width) {
  const std::string line = session.capture_text();
  std::istringstream lines(line);
  std::string text;
  for (int i = 1; std::getline(lines, text); ++i)
    if (i == row) return (text + std::string(80, ' ')).substr(9, width);
  return {};
}

// A key whose effect shows nothing: follow it with `probe` until the
// probe's effect shows. A probe arriving while the key is still read
// counts as typed ahead and is discarded, so it is sent again.
bool probe_until(TmuxSession& session, const std::vector<std::string>& probe, const std::function<bool()>& condition) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    session.send_keys(probe);
    if (session.wait_until(condition, 1s)) return true;
  }
  return false;
}

bool start_at_menu(TmuxSession& session, const std::string& term) {
  write_party_file(session.dir() / "party.sav", sample_party());
  session.start_program({"TERM=" + term, "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"});
  return session.wait_for_text("Hit ENTER to select") &&
         session.wait_until([&] { return highlighted_row(session) == 7; });
}

// Back to the menu from an editor, and the highlight moved to `row` one
// step at a time, each step seen before the next is sent.
bool to_menu_row(TmuxSession& session, int row) {
  if (session.capture_text().find("Hit ENTER to select") == std::string::npos) {
    session.send_bytes("\x1b");
    if (!session.wait_for_text("Hit ENTER to select")) return false;
  }
  for (int step = 0; step < 8; ++step) {
    int now = 0;
    if (!session.wait_until([&] { return (now = highlighted_row(session)) != 0; })) return false;
    if (now == row) return true;
    session.send_keys({now < row ? "Down" : "Up"});
    if (!session.wait_until([&] { return highlighted_row(session) != now; })) return false;
  }
  return false;
}

// The supplies screen's food field, entered afresh and holding its first
// value again: an earlier key may have changed it, so it is typed back.
bool to_food_field(TmuxSession& session) {
  const auto at_food = [&] { return session.cursor() == std::make_pair(5, 10); };
  if (!to_menu_row(session, kSuppliesRow)) return false;
  session.send_keys({"Enter"});
  if (!session.wait_until(at_food)) return false;
  if (field_text(session, 5, 10) == kFood) return true;
  session.send_literal("123456");
  if (!session.wait_until([&] { return field_text(session, 5, 10) == kFood; })) return false;
  session.send_keys({"Enter"});
  if (!session.wait_until([&] { return session.cursor().first == 6; })) return false;
  session.send_keys({"Up"});
  return session.wait_until(at_food) && field_text(session, 5, 10) == kFood;
}

enum class Place { kMenu, kField };

// The walk of the key table: one program per terminal type and place, kept
// from case to case as tmux's own key tests keep one server. Each case
// first brings it back to a known screen; should that fail (an earlier case
// left it stuck), a fresh program takes over, so one fault stays one failure.
class WalkingSession {
 public:
  TmuxSession* at_known_screen(const std::string& term, Place place) {
    if (session_ && (term_ != term || place_ != place)) session_.reset();
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!session_) {
        session_ = std::make_unique<TmuxSession>();
        term_ = term;
        place_ = place;
        if (!start_at_menu(*session_, term)) {
          session_.reset();
          continue;
        }
      }
      if (place == Place::kMenu ? to_menu_row(*session_, kArmourRow) : to_food_field(*session_)) return session_.get();
      session_.reset();
    }
    return nullptr;
  }

 private:
  std::unique_ptr<TmuxSession> session_;
  std::string term_;
  Place place_ = Place::kMenu;
};

WalkingSession& walking_session() {
  static WalkingSession walk;
  return walk;
}

struct KeyUnderTerm {
  KeyCase key;
  const char* term;
};
// Test names and messages show the key's name, not the bytes of the case.
void PrintTo(const KeyUnderTerm& c, std::ostream* out) { *out << c.key.name << " under " << c.term; }

// The terminal type outermost, so that the cases of one type follow each
// other and share its program.
std::vector<KeyUnderTerm> keys_under_terms() {
  std::vector<KeyUnderTerm> cases;
  for (const char* term : kTerms)
    for (const KeyCase& key : kKeys) cases.push_back({key, term});
  return cases;
}

class KeyVariant : public ::testing::TestWithParam<KeyUnderTerm> {
 protected:
  void enter(Place place) {
    ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
    session_ = walking_session().at_known_screen(GetParam().term, place);
    ASSERT_NE(session_, nullptr) << "no known screen to start from";
  }
  TmuxSession& session() { return *session_; }

 private:
  TmuxSession* session_ = nullptr;
};

TEST_P(KeyVariant, InTheMenu) {
  ASSERT_NO_FATAL_FAILURE(enter(Place::kMenu));
  TmuxSession& session = this->session();
  const KeyCase& key = GetParam().key;
  session.clear_bell();
  session.send_bytes(key.bytes);
  switch (key.menu) {
    case InMenu::kToRow:
      EXPECT_TRUE(session.wait_until([&] { return highlighted_row(session) == key.menu_row; }))
          << session.capture_text();
      break;
    case InMenu::kOpensArmour: EXPECT_TRUE(session.wait_for_text("Mystic Robe")) << session.capture_text(); break;
    case InMenu::kSave:
      ASSERT_TRUE(session.wait_until([&] { return session.row_text(16) == "No changes to save."; }))
          << session.capture_text();
      EXPECT_TRUE(probe_until(session, {"Down"}, [&] { return highlighted_row(session) == 9; }))
          << session.capture_text();
      EXPECT_EQ(session.row_text(16), "");
      break;
    case InMenu::kTone:
      ASSERT_TRUE(session.wait_until([&] { return session.bell_rang(); })) << "no tone";
      [[fallthrough]];
    case InMenu::kNothing:
      // Still on "Edit Armour": one Down goes on to "Edit Weapons".
      EXPECT_TRUE(probe_until(session, {"Down"}, [&] { return highlighted_row(session) == 9; }))
          << session.capture_text();
      break;
  }
  EXPECT_EQ(session.bell_rang(), key.menu == InMenu::kTone);
}

TEST_P(KeyVariant, InAField) {
  ASSERT_NO_FATAL_FAILURE(enter(Place::kField));
  TmuxSession& session = this->session();
  const KeyCase& key = GetParam().key;
  if (key.prepare == Prepare::kRight) {
    session.send_keys({"Right"});
    ASSERT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(5, 11); }));
  } else {
    session.send_literal("9");
    ASSERT_TRUE(session.wait_until([&] { return field_text(session, 5, 10) == "9         "; }));
  }
  session.clear_bell();
  session.send_bytes(key.bytes);
  const std::string expected = key.field_text;
  const int row = key.row == 0 ? 5 : key.row;
  if (key.row == 0) {
    EXPECT_TRUE(probe_until(session, {"Right"}, [&] { return session.cursor() == std::make_pair(5, 12); }))
        << session.capture_text();
  } else {
    EXPECT_TRUE(session.wait_until([&] {
      return session.cursor() == std::make_pair(key.row, key.column) &&
             field_text(session, row, expected.size()) == expected;
    })) << "cursor "
        << session.cursor().first << "," << session.cursor().second << "\n"
        << session.capture_text();
  }
  EXPECT_EQ(field_text(session, row, expected.size()), expected) << "nothing may be typed";
  EXPECT_FALSE(session.bell_rang());
}

// Key names have no underscore: ctest runs the cases of one terminal type
// and place together, grouped by what follows the first one.
INSTANTIATE_TEST_SUITE_P(Keys, KeyVariant, ::testing::ValuesIn(keys_under_terms()), [](const auto& info) {
  std::string name = std::string(info.param.key.name) + "_" + info.param.term;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
});

// Esc and sequences that arrive in pieces.
class EscapeTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
    ASSERT_TRUE(start_at_menu(session, "xterm-256color")) << session.capture_text();
  }
  int highlighted_row() { return varnethil::e2e::highlighted_row(session); }

  TmuxSession session;
};

TEST_F(EscapeTiming, LoneEscLeavesAnEditor) {
  session.send_keys({"Up"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted_row() == 14; }));
  session.send_keys({"Up"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted_row() == 13; }));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Food (0-4294967295)"));
  session.send_bytes("\x1b");
  EXPECT_TRUE(session.wait_for_text("Hit ENTER to select", 3s)) << session.capture_text();
}

TEST_F(EscapeTiming, EscTypedAheadIsDiscardedLikeAnyKey) {
  session.send_keys({"Up"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted_row() == 14; }));
  session.send_keys({"Up"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted_row() == 13; }));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Food (0-4294967295)"));
  // One burst: the 7 is typed, the Esc behind it was already waiting.
  session.send_bytes("7\x1b");
  ASSERT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(5, 11); })) << session.capture_text();
  ASSERT_TRUE(session.wait_for_key_read());  // the Esc decided, and dropped
  EXPECT_NE(session.capture_text().find("Food (0-4294967295)"), std::string::npos) << "the Esc left the screen";
  session.send_keys({"Enter"});
  EXPECT_TRUE(session.wait_until([&] { return session.row_text(5) == "Food    :         7"; }))
      << session.capture_text();
}

TEST_F(EscapeTiming, ArrowSentByteByByteIsStillAnArrow) {
  session.clear_bell();
  session.send_bytes_one_by_one("\x1b[B");
  EXPECT_TRUE(session.wait_until([&] { return highlighted_row() == 8; })) << session.capture_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Mystic Robe"));
  ASSERT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(5, 14); }));
  session.send_bytes_one_by_one("\x1bOC");
  EXPECT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(5, 15); })) << session.capture_text();
  EXPECT_FALSE(session.bell_rang());
  EXPECT_NE(session.capture_text().find("Mystic Robe"), std::string::npos) << "the Esc left the screen";
}

}  // namespace
}  // namespace varnethil::e2e
