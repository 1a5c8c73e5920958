// Every screen once, under each terminal type and locale users run the
// program in: the text matches the golden capture (its line-drawing stand-in
// outside UTF-8), the highlight and the field being edited stand out, and
// the bytes written are the terminal's own sequences and, outside UTF-8,
// printable ASCII only.
//
// VARNETHIL_UPDATE_GOLDEN=1 writes the goldens from the UTF-8 xterm-256color
// walk instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "e2e/party_fixture.h"
#include "e2e/terminal_output.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

const std::filesystem::path kGoldenDir = VARNETHIL_GOLDEN_DIR;
constexpr char kDateMask[] = "MM/DD/YY";

struct Terminal {
  const char* term;
  const char* locale;
  bool utf8() const { return std::string(locale) != "C"; }
};

std::string case_name(const Terminal& t) {
  std::string name = std::string(t.term) + "_" + (t.utf8() ? "utf8" : "c");
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
void PrintTo(const Terminal& t, std::ostream* out) { *out << t.term << " " << t.locale; }

// One step of the walk: keys, the text that shows they were handled, and
// the golden the screen is then compared with.
struct Step {
  std::vector<std::string> keys;
  const char* shown;
  const char* golden = nullptr;
  const char* gone = nullptr;  // text that must have left the screen
};

// Down presses from the first menu entry, with the entry's text.
struct MenuEntry {
  int downs;
  const char* text;
};

std::string date_text(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &local);
  return text;
}

// The golden text outside UTF-8: the double lines come from the terminal's
// line-drawing set (single lines), the other glyphs from plain ASCII.
std::string ascii_stand_in(const std::string& golden) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"\u2550", "\u2500"}, {"\u2551", "\u2502"}, {"\u2554", "\u250c"}, {"\u2557", "\u2510"}, {"\u255a", "\u2514"},
      {"\u255d", "\u2518"}, {"\u2580", "\""},     {"\u2584", "_"},      {"\u2642", "M"},      {"\u2640", "F"},
  };
  std::string text = golden;
  for (const auto& [from, to] : kMap) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
      text.replace(at, std::strlen(from), to);
      at += std::strlen(to);
    }
  }
  return text;
}

std::string read_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct Style {
  int foreground, background;
  bool bold, reverse;
  friend bool operator==(const Style&, const Style&) = default;
};

std::ostream& operator<<(std::ostream& out, const Style& s) {
  return out << "fg " << s.foreground << " bg " << s.background << (s.bold ? " bold" : "")
             << (s.reverse ? " reverse" : "");
}

class ScreenWalk : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
    updating = std::getenv("VARNETHIL_UPDATE_GOLDEN") != nullptr;
    if (updating && !(std::string(GetParam().term) == "xterm-256color" && GetParam().utf8()))
      GTEST_SKIP() << "goldens come from the UTF-8 xterm-256color walk";
  }

  std::vector<std::string> environment() const {
    return {std::string("TERM=") + GetParam().term, std::string("LC_ALL=") + GetParam().locale};
  }

  Style style_at(int row, int column) {
    const auto rows = session.capture_styled();
    if (row > static_cast<int>(rows.size()) || column > static_cast<int>(rows[row - 1].size())) return {-9, -9, 0, 0};
    const StyledCell& c = rows[row - 1][column - 1];
    return {c.foreground, c.background, c.bold, c.reverse};
  }

  // The screen with the date checked against the clock and masked.
  std::string masked_capture() {
    const std::string before = date_text(std::time(nullptr));
    std::string rows = session.capture_rows();
    const std::string after = date_text(std::time(nullptr));
    const std::string date = rows.substr(14, 8);
    EXPECT_TRUE(date == before || date == after) << "date shown " << date << ", clock " << before;
    rows.replace(14, 8, kDateMask);
    return rows;
  }

  void compare_with_golden(const char* name) {
    const std::string shown = masked_capture();
    const std::filesystem::path path = kGoldenDir / (std::string(name) + ".txt");
    if (updating) {
      std::ofstream(path, std::ios::binary) << shown;
      return;
    }
    const std::string golden = read_text(path);
    ASSERT_FALSE(golden.empty()) << "no golden " << path;
    EXPECT_EQ(shown, GetParam().utf8() ? golden : ascii_stand_in(golden)) << "screen " << name;
  }

  void run_step(const Step& step) {
    if (!step.keys.empty()) session.send_keys(step.keys);
    ASSERT_TRUE(session.wait_until([&] {
      const std::string text = session.capture_text();
      return text.find(step.shown) != std::string::npos &&
             (step.gone == nullptr || text.find(step.gone) == std::string::npos);
    })) << "waiting for \"" << step.shown << "\" after " << (step.keys.empty() ? "" : step.keys[0]) << "\n"
        << session.capture_text();
    if (step.golden) compare_with_golden(step.golden);
  }

  // From a fresh menu, moves to the entry and opens it.
  void open_entry(const MenuEntry& entry) {
    ASSERT_TRUE(session.wait_for_text("Hit ENTER to select"));
    ASSERT_TRUE(session.wait_until([&] { return style_at(7, 32) == highlight; }));
    for (int i = 1; i <= entry.downs; ++i) {
      session.send_keys({"Down"});
      const int row = 7 + i;
      const int column = 40 - static_cast<int>(std::strlen(kEntries[i])) / 2;
      ASSERT_TRUE(session.wait_until([&] { return style_at(row, column) == highlight; })) << kEntries[i];
    }
    session.send_keys({"Enter"});
  }

  static constexpr const char* kEntries[8] = {"Edit Player Stats", "Edit Armour",   "Edit Weapons",
                                              "Edit Spells",       "Edit Reagents", "Edit Avatar Quest Items",
                                              "Edit Other Items",  "Quit & Save"};

  bool updating = false;
  Style highlight{};
  TmuxSession session;
};

TEST_P(ScreenWalk, EveryScreenLooksAsSpecifiedAndOnlyTheTerminalsOwnBytesAreSent) {
  const PartyImage party = sample_party();
  write_party_file(session.dir() / "party.sav", party);
  session.start_program_logged(environment());
  ASSERT_NO_FATAL_FAILURE(run_step({{}, "Hit ENTER to select", "menu"}));

  // The highlight stands out from the other entries.
  highlight = style_at(7, 32);
  EXPECT_NE(highlight, style_at(8, 35)) << "highlighted entry looks like the others";

  const Step player_steps[] = {
      {{"Enter"}, "Select player to edit:0", "player_selection"},
      {{"1"}, "Select player to edit:1"},
      {{"Enter"}, "Enter player name (15 chars)", "player_sheet"},
      {{"Enter"}, "Enter player Hit Points"},
      {{"Enter"}, "Enter player MAX Hit Points"},
      {{"Enter"}, "Enter player Experience"},
      {{"Enter"}, "Enter player Strength"},
      {{"Enter"}, "Enter player Dexterity"},
      {{"Enter"}, "Enter player Intelligence"},
      {{"Enter"}, "Enter player Magic"},
      {{"Enter"}, "Enter player Unknown"},
      {{"Enter"}, "Enter player Weapon (0-15)"},
      {{"Tab"}, " Hit any key ", "weapon_box"},
      {{"Space"}, "Enter player Weapon (0-15)", nullptr, "Hit any key"},
      {{"Enter"}, "Enter player Armour (0-7)"},
      {{"Tab"}, " Hit any key ", "armour_box"},
      {{"Space"}, "Enter player Armour (0-7)", nullptr, "Hit any key"},
      {{"Enter"}, "Enter player Sex (M/F)"},
      {{"Enter"}, "Enter player Type (0-7)"},
      {{"Tab"}, " Hit any key ", "type_box"},
      {{"Space"}, "Enter player Type (0-7)", nullptr, "Hit any key"},
      {{"Escape"}, "Hit ENTER to select"},
  };
  for (const Step& step : player_steps) ASSERT_NO_FATAL_FAILURE(run_step(step));

  const struct {
    MenuEntry entry;
    const char* shown;
    const char* golden;
  } screens[] = {
      {{1, "Edit Armour"}, "Mystic Robe", "armour"},
      {{2, "Edit Weapons"}, "Mystic Sword", "weapons"},
      {{3, "Edit Spells"}, "Z-down", "spells"},
      {{4, "Edit Reagents"}, "Mandrake", "reagents"},
      {{5, "Edit Avatar Quest Items"}, "Virtues: 0=Avatar", "quest"},
      {{6, "Edit Other Items"}, "Food (0-4294967295)", "supplies"},
  };
  for (const auto& screen : screens) {
    ASSERT_NO_FATAL_FAILURE(open_entry(screen.entry));
    ASSERT_NO_FATAL_FAILURE(run_step({{}, screen.shown, screen.golden}));
    if (std::string(screen.golden) == "weapons") {
      // The field being edited stands out from the counts and the labels.
      const Style field = style_at(5, 15), value = style_at(6, 16), label = style_at(5, 1);
      EXPECT_NE(field, value) << "field " << field;
      EXPECT_NE(field, label) << "field " << field;
      EXPECT_NE(value, label) << "value " << value;
    }
    session.send_keys({"Escape"});
  }

  ASSERT_NO_FATAL_FAILURE(open_entry({7, "Quit & Save"}));
  ASSERT_NO_FATAL_FAILURE(run_step({{}, "Do you wish to save them? (Y/N):Y", "save_question"}));
  ASSERT_NO_FATAL_FAILURE(run_step({{"n"}, "Do you wish to save them? (Y/N):n"}));
  session.send_keys({"Enter"});
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
  EXPECT_EQ(read_file_bytes(session.dir() / "party.sav"),
            std::vector<std::uint8_t>(party.data(), party.data() + kPartyFileSize));

  const TerminfoShapes shapes(GetParam().term);
  ASSERT_TRUE(shapes.known()) << GetParam().term;
  const std::string output = session.output_log();
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(first_foreign_output(output, shapes, GetParam().utf8()), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScreenWalk,
                         ::testing::Values(Terminal{"xterm-256color", "C.UTF-8"}, Terminal{"xterm-256color", "C"},
                                           Terminal{"tmux-256color", "C.UTF-8"}, Terminal{"tmux-256color", "C"},
                                           Terminal{"screen", "C.UTF-8"}, Terminal{"screen", "C"},
                                           Terminal{"xterm", "C.UTF-8"}, Terminal{"xterm", "C"},
                                           Terminal{"linux", "C.UTF-8"}, Terminal{"linux", "C"},
                                           Terminal{"vt100", "C.UTF-8"}, Terminal{"vt100", "C"}),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
}  // namespace varnethil::e2e
