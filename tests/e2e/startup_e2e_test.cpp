// The program under tmux: start-up, the menu, the ways out.
#include <gtest/gtest.h>
#include <signal.h>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

// The fixed 256-colour indices the program shows its colours with.
constexpr int kYellow = 227, kBlue = 19, kBrown = 130;

class ProgramUnderTmux : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed"; }

  void start_with_party() {
    write_party_file(session.dir() / "party.sav", sample_party());
    session.start_program();
    ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  }

  // Foreground and background of the cell at (row, column), from 1.
  std::pair<int, int> colours_at(int row, int column) {
    const auto rows = session.capture_styled();
    if (row > static_cast<int>(rows.size()) || column > static_cast<int>(rows[row - 1].size())) return {-9, -9};
    const StyledCell& cell = rows[row - 1][column - 1];
    return {cell.foreground, cell.background};
  }

  bool highlighted(int row, int column) { return colours_at(row, column) == std::make_pair(kYellow, kBrown); }

  TmuxSession session;
};

TEST_F(ProgramUnderTmux, HeaderAndMenuAppear) {
  start_with_party();
  EXPECT_EQ(session.row_text(1).substr(0, 13), "Current Date:");
  EXPECT_NE(session.row_text(1).find("By Quendarvoliss"), std::string::npos);
  EXPECT_NE(session.row_text(2).find("Varnethil Editor!"), std::string::npos);
  EXPECT_NE(session.row_text(1).find("\u2580"), std::string::npos);  // the shadow's upper half block
  EXPECT_NE(session.row_text(4).find("\u2584\u2584\u2584"), std::string::npos);
  const char* entries[] = {"Edit Player Stats", "Edit Armour",   "Edit Weapons",
                           "Edit Spells",       "Edit Reagents", "Edit Avatar Quest Items",
                           "Edit Other Items",  "Quit & Save"};
  for (int i = 0; i < 8; ++i) {
    const std::string text = entries[i];
    const std::size_t column = 40 - text.size() / 2;  // from 1
    EXPECT_EQ(session.row_text(7 + i), std::string(column - 1, ' ') + text) << text;
  }
  EXPECT_EQ(session.row_text(23), "Use arrow keys to scroll through menu");
  EXPECT_TRUE(highlighted(7, 32));
  EXPECT_EQ(colours_at(8, 35), std::make_pair(kYellow, kBlue));
  EXPECT_EQ(colours_at(25, 80), std::make_pair(kYellow, kBlue));  // the whole screen is blue
}

TEST_F(ProgramUnderTmux, DownArrowMovesTheHighlight) {
  start_with_party();
  session.send_keys({"Down"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted(8, 35); }));
  EXPECT_EQ(colours_at(7, 32), std::make_pair(kYellow, kBlue));
}

TEST_F(ProgramUnderTmux, DownArrowsInOneBurstMoveTheHighlightOnce) {
  start_with_party();
  session.send_bytes("\x1b[B\x1b[B\x1b[B");
  ASSERT_TRUE(session.wait_until([&] { return highlighted(8, 35); }));
  // Then one more, to be sure the burst was fully handled before looking.
  session.send_keys({"Down"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted(9, 34); }));
  EXPECT_FALSE(highlighted(10, 35));
}

struct KeyCase {
  const char* name;
  std::string bytes;
  bool rings;  // an extended key: the menu sounds its alert
};
void PrintTo(const KeyCase& key, std::ostream* out) { *out << key.name; }

class MenuKey : public ProgramUnderTmux, public ::testing::WithParamInterface<KeyCase> {};

// Each key, then Down: the key must be decoded whole (an extended key rings,
// an ordinary one is silent) and leave nothing behind that stops the Down.
TEST_P(MenuKey, IsOneKeyAndTheNextKeyStillActs) {
  start_with_party();
  session.clear_bell();
  ASSERT_FALSE(session.bell_rang());
  session.send_bytes(GetParam().bytes);
  if (GetParam().rings) {
    ASSERT_TRUE(session.wait_until([&] { return session.bell_rang(); }));
  } else {
    // A silent key shows nothing to wait for; a Down arriving with it would
    // count as typed ahead and be discarded, so it goes once the key is read
    // and the program waits for the next.
    ASSERT_TRUE(session.wait_for_key_read());
  }
  session.send_keys({"Down"});
  ASSERT_TRUE(session.wait_until([&] { return highlighted(8, 35); })) << session.capture_text();
  EXPECT_EQ(session.bell_rang(), GetParam().rings);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey,
                         ::testing::Values(KeyCase{"CtrlUp", "\x1b[1;5A", true}, KeyCase{"AltX", "\x1bx", true},
                                           KeyCase{"PageUp", "\x1b[5~", true}, KeyCase{"LinuxF1", "\x1b[[A", true},
                                           KeyCase{"LoneEsc", "\x1b", false}, KeyCase{"Letter", "q", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramUnderTmux, MissingPartyFileSaysSoAndExitsOne) {
  session.start_program();
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 1);
  EXPECT_NE(session.capture_text().find("Cannot open saved game file."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(session.dir() / "party.sav"));
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
}

struct EndingCase {
  const char* name;
  int signal_number;  // sent to the program; 0: Ctrl-C typed instead
  int expected_status;
};
void PrintTo(const EndingCase& ending, std::ostream* out) { *out << ending.name; }

class EndedBySignal : public ProgramUnderTmux, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndedBySignal, GivesTheTerminalBackAndLeavesThePartyFile) {
  start_with_party();
  const auto before = read_file_bytes(session.dir() / "party.sav");
  session.send_keys({"Down"});  // something changed on screen first
  ASSERT_TRUE(session.wait_until([&] { return highlighted(8, 35); }));
  if (GetParam().signal_number == 0) {
    session.send_keys({"C-c"});
  } else {
    const auto pid = session.program_pid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, GetParam().signal_number), 0);
  }
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, GetParam().expected_status);
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
  EXPECT_FALSE(session.file_text("stty_before").empty());
  // Back on the main screen: the menu is gone.
  EXPECT_EQ(session.capture_text().find("Hit ENTER to select"), std::string::npos);
  EXPECT_EQ(read_file_bytes(session.dir() / "party.sav"), before);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         ::testing::Values(EndingCase{"Terminate", SIGTERM, 143}, EndingCase{"Hangup", SIGHUP, 129},
                                           EndingCase{"Quit", SIGQUIT, 131}, EndingCase{"CtrlC", 0, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramUnderTmux, TooSmallShowsNoticeAndRedrawsWhenLargeAgain) {
  start_with_party();
  session.resize(79, 25);
  ASSERT_TRUE(session.wait_for_text("need 80x24, have 79x25")) << session.capture_text();
  session.send_keys({"Down"});  // dropped while too small
  session.resize(80, 25);
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  EXPECT_TRUE(highlighted(7, 32));
  EXPECT_NE(session.row_text(1).find("By Quendarvoliss"), std::string::npos);
}

}  // namespace
}  // namespace varnethil::e2e
