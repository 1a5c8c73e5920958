// Every screen of the screen list once, under each terminal type and locale
// users run the program in: the text matches the golden capture (its
// line-drawing stand-in outside UTF-8), the highlight and the field being
// edited stand out, and the bytes written are the terminal's own sequences
// and, outside UTF-8, printable ASCII only.
//
// VARNETHIL_UPDATE_GOLDEN=1 writes the goldens from the UTF-8 xterm-256color
// walks (80x25, and 80x24 into golden/80x24) instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/golden_screen.h"
#include "e2e/party_fixture.h"
#include "e2e/terminal_output.h"
#include "e2e/tmux_session.h"
#include "tools/screen_walk/screen_walk.h"

namespace varnethil::e2e {
namespace {

struct Terminal {
  const char* term;
  const char* locale;
  int rows = 25;  // 24: the goldens of golden/80x24
  bool utf8() const { return std::string(locale) != "C"; }
};

std::string case_name(const Terminal& t) {
  std::string name = std::string(t.term) + "_" + (t.utf8() ? "utf8" : "c") + (t.rows == 25 ? "" : "_80x24");
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}
void PrintTo(const Terminal& t, std::ostream* out) { *out << t.term << " " << t.locale << " " << t.rows << " rows"; }

// A key word of the screen list as tmux names the key.
std::string tmux_key(const std::string& word) { return word == "Esc" ? "Escape" : word; }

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

  void compare_with_golden(const char* name) {
    const std::string shown = masked_screen(session);
    const std::filesystem::path path = golden_path(GetParam().rows, name);
    if (updating) {
      std::ofstream(path, std::ios::binary) << shown;
      return;
    }
    const std::string golden = read_text(path);
    ASSERT_FALSE(golden.empty()) << "no golden " << path;
    EXPECT_EQ(shown, GetParam().utf8() ? golden : ascii_stand_in(golden)) << "screen " << name;
  }

  // The pane's text and colours as shown (every key on the way to a screen
  // changes one or the other).
  std::string snapshot() {
    std::ostringstream out;
    for (const StyledRow& row : session.capture_styled())
      for (const StyledCell& c : row) out << c.text << c.foreground << ',' << c.background << c.bold << c.reverse;
    return out.str();
  }

  // Sends one key and waits until the screen shows it was handled: changed,
  // and the same on two looks in a row, so the program is waiting for the
  // next key before that is sent (a key typed ahead is dropped).
  void press(const std::string& word) {
    // The screen a press settled on is the one the next press starts from.
    const std::string before = settled.empty() ? snapshot() : settled;
    settled.clear();
    session.send_keys({tmux_key(word)});
    // Polled more often than wait_until does: the walk types over a hundred
    // keys, each waited for.
    const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
    for (std::string last = before;;) {
      const std::string now = snapshot();
      if (now != before && now == last) {
        settled = now;
        return;
      }
      last = now;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no change after " << word << "\n"
                                                            << session.capture_text();
      std::this_thread::sleep_for(5ms);
    }
  }

  void wait_for(const char* shown) {
    ASSERT_TRUE(session.wait_for_text(shown)) << "waiting for \"" << shown << "\"\n" << session.capture_text();
  }

  // From the menu as first shown, types the keys that reach the screen and
  // waits for it.
  void reach(const WalkRow& screen) {
    for (const std::string& word : keys_to_screen(screen.name)) ASSERT_NO_FATAL_FAILURE(press(word));
    ASSERT_NO_FATAL_FAILURE(wait_for(screen.shown));
  }

  // Esc until the menu is back (an option box takes one Esc to close, the
  // field under it another).
  void back_to_menu() {
    for (int presses = 0; session.capture_text().find("Hit ENTER to select") == std::string::npos; ++presses) {
      ASSERT_LT(presses, 3) << session.capture_text();
      ASSERT_NO_FATAL_FAILURE(press("Esc"));
    }
    ASSERT_TRUE(session.wait_until([&] { return style_at(7, 32) == highlight; })) << "highlight not on entry 1";
  }

  bool updating = false;
  Style highlight{};
  std::string settled;
  TmuxSession session;
};

TEST_P(ScreenWalk, EveryScreenLooksAsItsGoldenAndOnlyTheTerminalsOwnBytesAreSent) {
  const PartyImage party = sample_party();
  write_party_file(session.dir() / "party.sav", party);
  session.set_rows(GetParam().rows);
  session.start_program_logged(environment());
  ASSERT_NO_FATAL_FAILURE(wait_for("Hit ENTER to select"));

  // The highlight stands out from the other entries.
  highlight = style_at(7, 32);
  EXPECT_NE(highlight, style_at(8, 35)) << "highlighted entry looks like the others";

  for (const WalkRow& screen : walk_rows) {
    SCOPED_TRACE(screen.name);
    ASSERT_NO_FATAL_FAILURE(reach(screen));
    compare_with_golden(screen.name);
    if (std::string(screen.name) == "weapons") {
      // The field being edited stands out from the counts and the labels.
      const Style field = style_at(5, 15), value = style_at(6, 16), label = style_at(5, 1);
      EXPECT_NE(field, value) << "field " << field;
      EXPECT_NE(field, label) << "field " << field;
      EXPECT_NE(value, label) << "value " << value;
    }
    ASSERT_NO_FATAL_FAILURE(back_to_menu());
  }

  // Esc at the question kept what was stored: the question again, answered No.
  ASSERT_NO_FATAL_FAILURE(reach(*find_screen("save_question")));
  ASSERT_NO_FATAL_FAILURE(press("n"));
  ASSERT_NO_FATAL_FAILURE(wait_for("Do you wish to save them? (Y/N):n"));

  session.send_keys({"Enter"});
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
  EXPECT_EQ(read_file_bytes(session.dir() / "party.sav"),
            std::vector<std::uint8_t>(party.data(), party.data() + kPartyFileSize));

  TerminfoShapes shapes(GetParam().term);
  ASSERT_TRUE(shapes.known()) << GetParam().term;
  // A title only where the terminal keeps the user's: xterm's entry pushes
  // it, tmux keeps a stack; never on screen, the console or a vt100.
  const std::string term = GetParam().term;
  if (term == "xterm" || term == "xterm-256color" || term == "tmux-256color") shapes.allow_window_title();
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
                                           Terminal{"vt100", "C.UTF-8"}, Terminal{"vt100", "C"},
                                           Terminal{"xterm-256color", "C.UTF-8", 24}, Terminal{"xterm", "C", 24},
                                           Terminal{"linux", "C.UTF-8", 24}, Terminal{"vt100", "C", 24}),
                         [](const auto& info) { return case_name(info.param); });

}  // namespace
}  // namespace varnethil::e2e
