// Ctrl-L after others wrote on the terminal (a wall message): every screen
// comes back as it was, the text typed so far and the cursor included, and
// the key itself reaches no screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

constexpr char kStray[] = "Broadcast message from root: STRAY";

struct RedrawCase {
  const char* name;
  std::vector<std::string> keys;  // from the menu, each waited for
  const char* shown;              // what the screen shows once reached
  const char* golden = nullptr;   // the golden capture it must match after Ctrl-L
};
void PrintTo(const RedrawCase& c, std::ostream* out) { *out << c.name; }

std::string read_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class Redraw : public ::testing::TestWithParam<RedrawCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed"; }

  // The text, colours and shown cursor, which the stray text changes and Ctrl-L
  // must bring back.
  std::string picture() {
    std::ostringstream out;
    out << session.capture_rows();
    for (const StyledRow& row : session.capture_styled())
      for (const StyledCell& cell : row) out << cell.foreground << ',' << cell.background << cell.bold << cell.reverse;
    // A hidden cursor may stand anywhere.
    if (session.pane_format("cursor_flag") == "1") {
      const auto [row, column] = session.cursor();
      out << "\ncursor at " << row << "," << column;
    }
    return out.str();
  }

  TmuxSession session;
};

TEST_P(Redraw, CtrlLDrawsTheScreenAgainOverStrayText) {
  const RedrawCase& c = GetParam();
  write_party_file(session.dir() / "party.sav", sample_party());
  session.start_program();
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  for (const std::string& key : c.keys) {
    const std::string before = picture();
    if (key == "narrow")
      session.resize(79, 25);
    else
      session.send_keys({key});
    ASSERT_TRUE(session.wait_until([&] { return picture() != before; })) << "no change after " << key;
  }
  ASSERT_TRUE(session.wait_for_text(c.shown)) << session.capture_text();
  const std::string before = picture();

  std::ofstream(session.pane_format("pane_tty")) << "\r\n" << kStray << "\r\n";
  ASSERT_TRUE(session.wait_for_text(kStray)) << session.capture_text();
  session.send_keys({"C-l"});
  ASSERT_TRUE(session.wait_until([&] { return picture() == before; })) << "before:\n"
                                                                       << before << "\nafter Ctrl-L:\n"
                                                                       << picture();
  if (c.golden != nullptr) {
    std::string rows = session.capture_rows();
    rows.replace(14, 8, "MM/DD/YY");
    EXPECT_EQ(rows, read_text(std::filesystem::path(VARNETHIL_GOLDEN_DIR) / (std::string(c.golden) + ".txt")));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Redraw,
                         ::testing::Values(RedrawCase{"Menu", {}, "Hit ENTER to select", "menu"},
                                           RedrawCase{"MenuHighlightMoved", {"Down", "Down"}, "Hit ENTER to select"},
                                           RedrawCase{"FieldWithTypedText", {"Down", "Enter", "4"}, "Mystic Robe"},
                                           // The box stays open: Ctrl-L is not the key it waits for.
                                           RedrawCase{"OptionBox",
                                                      {"Enter", "1", "Enter", "Enter", "Enter", "Enter", "Enter",
                                                       "Enter", "Enter", "Enter", "Enter", "Enter", "Tab"},
                                                      " Hit any key ",
                                                      "weapon_box"},
                                           RedrawCase{"SaveQuestion",
                                                      {"Down", "Enter", "Enter", "Escape", "End", "Enter"},
                                                      "Do you wish to save them?",
                                                      "save_question"},
                                           RedrawCase{"TooSmallNotice", {"narrow"}, "Terminal too small"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
