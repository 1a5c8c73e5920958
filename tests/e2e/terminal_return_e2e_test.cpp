// Signals, suspend and resize, from the menu and from inside a field: the
// terminal is always given back as it was found, the party file is never
// touched by an ending, and a continued or re-enlarged program shows the
// same screen and goes on editing.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"};

// Where the program is when it is interrupted.
enum class Place { kMenu, kField };
void PrintTo(Place place, std::ostream* out) { *out << (place == Place::kMenu ? "menu" : "field"); }

class TerminalReturn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
    write_party_file(session.dir() / "party.sav", sample_party());
    party_before = read_file_bytes(session.dir() / "party.sav");
  }

  bool menu_shown() { return session.capture_text().find("Hit ENTER to select") != std::string::npos; }

  // The background of the first letter of a menu row.
  int entry_background(int row, int column) {
    const auto rows = session.capture_styled();
    if (row > static_cast<int>(rows.size()) || column > static_cast<int>(rows[row - 1].size())) return -9;
    return rows[row - 1][column - 1].background;
  }
  bool armour_highlighted() { return entry_background(8, 35) != entry_background(7, 32); }

  // The menu with "Edit Armour" highlighted, or the armour screen with 7
  // typed into its first field.
  void go_to(Place place) {
    ASSERT_TRUE(session.wait_until([&] { return menu_shown(); })) << session.capture_text();
    session.send_keys({"Down"});
    ASSERT_TRUE(session.wait_until([&] { return armour_highlighted(); }));
    if (place == Place::kMenu) return;
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(5, 14); }))
        << session.capture_text();
    session.send_literal("7");
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(5) == "Skin        :7"; })) << session.capture_text();
  }

  // Editing goes on where it stood: in the field, 3 after the 7 and Enter
  // store 73 and open the next count; in the menu, Down moves on.
  void editing_goes_on(Place place) {
    if (place == Place::kMenu) {
      session.send_keys({"Down"});
      EXPECT_TRUE(session.wait_until([&] { return entry_background(9, 34) != entry_background(7, 32); }))
          << session.capture_text();
      return;
    }
    session.send_literal("3");
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(5) == "Skin        :73"; })) << session.capture_text();
    session.send_keys({"Enter"});
    EXPECT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(6, 14); }))
        << session.capture_text();
  }

  void expect_terminal_given_back() {
    EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
    EXPECT_FALSE(session.file_text("stty_before").empty());
    EXPECT_TRUE(session.wait_for_screen_given_back()) << "alternate screen " << session.pane_format("alternate_on")
                                                      << ", cursor shown " << session.pane_format("cursor_flag");
  }

  // The modes of the pane's terminal now, as `stty -g` gives them.
  std::string terminal_modes() {
    const std::string tty = session.pane_format("pane_tty");
    const std::string file = (session.dir() / "modes_now").string();
    if (std::system(("stty -g -F " + tty + " > " + file).c_str()) != 0) return {};
    return session.file_text("modes_now");
  }

  TmuxSession session;
  std::vector<std::uint8_t> party_before;
};

struct EndingCase {
  const char* name;
  int signal_number;
  const char* typed;  // sent as keys instead of kill(), when set
  Place place;
};
void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class SignalEnding : public TerminalReturn, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SignalEnding, GivesTheTerminalBackLeavesThePartyFileAndDiesByTheSignal) {
  const EndingCase& ending = GetParam();
  session.start_program(kEnvironment);
  ASSERT_NO_FATAL_FAILURE(go_to(ending.place));
  if (ending.typed != nullptr) {
    session.send_keys({ending.typed});
  } else {
    const auto pid = session.program_pid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, ending.signal_number), 0);
  }
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 128 + ending.signal_number);
  expect_terminal_given_back();
  EXPECT_FALSE(menu_shown());
  EXPECT_EQ(read_file_bytes(session.dir() / "party.sav"), party_before);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnding,
                         ::testing::Values(EndingCase{"IntInMenu", SIGINT, nullptr, Place::kMenu},
                                           EndingCase{"IntInField", SIGINT, nullptr, Place::kField},
                                           EndingCase{"CtrlCInField", SIGINT, "C-c", Place::kField},
                                           EndingCase{"TermInMenu", SIGTERM, nullptr, Place::kMenu},
                                           EndingCase{"TermInField", SIGTERM, nullptr, Place::kField},
                                           EndingCase{"HupInMenu", SIGHUP, nullptr, Place::kMenu},
                                           EndingCase{"HupInField", SIGHUP, nullptr, Place::kField},
                                           EndingCase{"QuitInMenu", SIGQUIT, nullptr, Place::kMenu},
                                           EndingCase{"QuitInField", SIGQUIT, nullptr, Place::kField},
                                           EndingCase{"CtrlBackslashInField", SIGQUIT, "C-\\", Place::kField}),
                         [](const auto& info) { return std::string(info.param.name); });

class Suspended : public TerminalReturn, public ::testing::WithParamInterface<Place> {};

TEST_P(Suspended, CtrlZThenFgRedrawsTheSameScreenAndEditingGoesOn) {
  session.start_program_in_shell(kEnvironment);
  ASSERT_NO_FATAL_FAILURE(go_to(GetParam()));
  const std::string before = session.capture_rows();
  const auto cursor_before = session.cursor();
  const std::string modes_before = terminal_modes();
  ASSERT_FALSE(modes_before.empty());
  session.send_keys({"C-z"});
  ASSERT_TRUE(session.wait_for_text("Stopped")) << session.capture_text();
  EXPECT_TRUE(session.wait_for_screen_given_back());
  session.continue_with_fg();
  ASSERT_TRUE(session.wait_until([&] { return session.capture_rows() == before; }))
      << "after fg:\n"
      << session.capture_text() << "before:\n"
      << before;
  if (GetParam() == Place::kField) {
    EXPECT_EQ(session.cursor(), cursor_before);  // hidden in the menu
  }
  // The program's own modes again (no flow control, no echo, CR kept).
  EXPECT_EQ(terminal_modes(), modes_before);
  editing_goes_on(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Places, Suspended, ::testing::Values(Place::kMenu, Place::kField),
                         [](const auto& info) { return info.param == Place::kMenu ? "InMenu" : "InField"; });

struct ResizeCase {
  const char* name;
  int columns, rows;
  Place place;
  const char* notice;  // the pane's whole text while too small
};
void PrintTo(const ResizeCase& resize, std::ostream* out) { *out << resize.name; }

class Resized : public TerminalReturn, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(Resized, TooSmallShowsTheNoticeIgnoresKeysAndComesBackTheSame) {
  const ResizeCase& resize = GetParam();
  session.start_program(kEnvironment);
  ASSERT_NO_FATAL_FAILURE(go_to(resize.place));
  const std::string before = session.capture_rows();
  const auto cursor_before = session.cursor();
  session.resize(resize.columns, resize.rows);
  // All of it on the first row, no number cut at the edge or wrapped.
  const auto pane_shows_the_notice = [&] {
    std::string text = session.capture_text();
    std::string shown;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) shown += (shown.empty() ? "" : "|") + line;
      start = end + 1;
    }
    return shown == resize.notice && session.row_text(1) == resize.notice;
  };
  ASSERT_TRUE(session.wait_until(pane_shows_the_notice)) << session.capture_text();
  // Not acted on: neither an arrow nor a typed digit.
  session.send_keys({"Down"});
  session.send_literal("5");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until(pane_shows_the_notice)) << session.capture_text();
  session.resize(80, 25);
  ASSERT_TRUE(session.wait_until([&] { return session.capture_rows() == before; }))
      << "after:\n"
      << session.capture_text() << "before:\n"
      << before;
  if (resize.place == Place::kField) {
    EXPECT_EQ(session.cursor(), cursor_before);  // hidden in the menu
  }
  editing_goes_on(resize.place);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Resized,
    ::testing::Values(
        ResizeCase{"NarrowInMenu", 79, 25, Place::kMenu, "Terminal too small: need 80x24, have 79x25. Ctrl-C quits."},
        ResizeCase{"ShortInMenu", 80, 23, Place::kMenu, "Terminal too small: need 80x24, have 80x23. Ctrl-C quits."},
        ResizeCase{"NarrowInField", 79, 25, Place::kField, "Terminal too small: need 80x24, have 79x25. Ctrl-C quits."},
        ResizeCase{"ShortInField", 80, 23, Place::kField, "Terminal too small: need 80x24, have 80x23. Ctrl-C quits."},
        ResizeCase{"ThirtyColumnsInMenu", 30, 10, Place::kMenu, "need 80x24, have 30x10"},
        ResizeCase{"TwelveColumnsInField", 12, 3, Place::kField, "80x24 needed"},
        ResizeCase{"FiveByOneInMenu", 5, 1, Place::kMenu, "80x24"},
        ResizeCase{"OneByOneInField", 1, 1, Place::kField, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Under the sanitizer build this runs the sanitized program: a crash, a
// memory fault or a leak ends it with a failing status.
TEST_F(TerminalReturn, ManyResizesInARowLeaveItWorking) {
  session.start_program(kEnvironment);
  ASSERT_NO_FATAL_FAILURE(go_to(Place::kField));
  const std::string before = session.capture_rows();
  const int sizes[][2] = {{79, 25}, {120, 40}, {80, 23}, {40, 10}, {81, 26}, {80, 25}};
  for (int i = 0; i < 500; ++i) session.resize(sizes[i % 6][0], sizes[i % 6][1]);
  session.resize(80, 25);
  ASSERT_TRUE(session.wait_until([&] { return session.capture_rows() == before; }))
      << "after:\n"
      << session.capture_text() << "before:\n"
      << before;
  editing_goes_on(Place::kField);
  // Esc, then Quit & Save: End, Enter; the stored 73 brings the question,
  // answered N.
  session.send_keys({"Escape"});
  ASSERT_TRUE(session.wait_until([&] { return menu_shown(); }));
  session.send_keys({"End"});
  ASSERT_TRUE(session.wait_until([&] { return entry_background(14, 35) != entry_background(8, 35); }));
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Do you wish to save them?")) << session.capture_text();
  session.send_literal("n");
  ASSERT_TRUE(session.wait_for_text("(Y/N):n"));
  session.send_keys({"Enter"});
  const auto status = session.wait_for_exit(30s);
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 0) << session.capture_text();
  expect_terminal_given_back();
  EXPECT_EQ(read_file_bytes(session.dir() / "party.sav"), party_before);
}

}  // namespace
}  // namespace varnethil::e2e
