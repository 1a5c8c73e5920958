// A terminal of 24 rows (most terminals' default window): the quest
// screen's help lines move up a row and back again as the terminal is
// resized, under a field being edited.
#include <gtest/gtest.h>

#include <string>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

constexpr const char* kHelp[] = {"Virtues: 0=Avatar 1-127 good->bad", "Moves Made: 0-4294967295",
                                 "Everything else: Y/N  ESCape when done."};

TEST(ShortTerminal, QuestHelpFollowsTheRowsAndTheFieldKeepsItsText) {
  ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
  TmuxSession session;
  write_party_file(session.dir() / "party.sav", sample_party());
  session.set_rows(24);
  session.start_program();
  ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text();
  EXPECT_EQ(session.row_text(24), "Hit ENTER to select");
  for (int i = 0; i < 5; ++i) {
    session.send_keys({"Down"});
    // Column 40 is in every entry; the highlight's background is not blue.
    ASSERT_TRUE(session.wait_until([&] {
      const auto rows = session.capture_styled();
      return rows.size() > static_cast<std::size_t>(7 + i) && rows[7 + i].size() > 39 &&
             rows[7 + i][39].background != 19;
    }));
  }
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Virtue of Honesty")) << session.capture_text();
  session.send_keys({"7"});
  ASSERT_TRUE(session.wait_until([&] { return session.row_text(5).substr(24, 3) == "7  "; })) << session.capture_text();

  const auto help_on = [&](int top) {
    for (int line = 0; line < 3; ++line)
      if (session.row_text(top + line) != kHelp[line]) return false;
    return session.row_text(top == 22 ? 25 : 22).empty();
  };
  const auto field_as_typed = [&] {
    return session.row_text(5).substr(24, 3) == "7  " && session.cursor() == std::make_pair(5, 26);
  };
  ASSERT_TRUE(session.wait_until([&] { return help_on(22); })) << session.capture_text();
  for (const int rows : {25, 24, 25}) {
    session.resize(80, rows);
    const int top = rows == 25 ? 23 : 22;
    ASSERT_TRUE(session.wait_until([&] { return help_on(top) && field_as_typed(); }))
        << rows << " rows:\n"
        << session.capture_text() << "cursor " << session.cursor().first << "," << session.cursor().second;
  }
  // The edit goes on where it was: Enter stores the 7.
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] { return session.row_text(5).substr(24, 3) == "  7"; })) << session.capture_text();
}

}  // namespace
}  // namespace varnethil::e2e
