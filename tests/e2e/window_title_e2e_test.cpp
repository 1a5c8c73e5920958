// The window title through a real terminal: tmux keeps a stack of titles
// for its panes, so the pane's title read back shows what the program set
// and that the user's came back; the bytes logged show who pushed and
// popped it.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"
#include "support/case_name.h"

namespace varnethil::e2e {
namespace {

constexpr std::string_view kPush = "\x1b[22;0t", kPop = "\x1b[23;0t";
// xterm's own alternate-screen strings, which push and pop the title.
constexpr std::string_view kEntryPush = "\x1b[22;0;0t", kEntryPop = "\x1b[23;0;0t";
constexpr std::string_view kSetTitle = "\x1b]2;";
constexpr const char* kUserTitle = "user title";
// What the shell sets before the program starts.
constexpr std::string_view kUserTitleBytes = "\x1b]2;user title\a";

std::size_t occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class WindowTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
    write_party_file(session.dir() / "party.sav", sample_party());
    // The user's own title, set as a shell's prompt sets one.
    session.set_program_setup("printf \"\\033]2;user title\\007\"");
  }

  std::string title() { return session.pane_format("pane_title"); }
  bool title_becomes(const std::string& wanted) {
    return session.wait_until([&] { return title() == wanted; });
  }
  // What the program wrote, from after the user's title on.
  std::string program_output() {
    const std::string log = session.output_log();
    const std::size_t at = log.find(kUserTitleBytes);
    return at == std::string::npos ? "" : log.substr(at + kUserTitleBytes.size());
  }

  void menu_shown() { ASSERT_TRUE(session.wait_for_text("Hit ENTER to select")) << session.capture_text(); }
  // The background of the first letter of a menu row.
  int entry_background(int row, int column) {
    const auto rows = session.capture_styled();
    if (row > static_cast<int>(rows.size()) || column > static_cast<int>(rows[row - 1].size())) return -9;
    return rows[row - 1][column - 1].background;
  }
  // A menu key, once the highlight has moved to (row, column) from the entry
  // at (other_row, other_column).
  void move_highlight(const std::string& key, int row, int column, int other_row, int other_column) {
    session.send_keys({key});
    ASSERT_TRUE(session.wait_until([&] {
      return entry_background(row, column) != entry_background(other_row, other_column);
    })) << session.capture_text();
  }
  // 7 stored in the first armour count, and back at the menu.
  void make_a_change() {
    ASSERT_NO_FATAL_FAILURE(move_highlight("Down", 8, 35, 7, 32));
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(5, 14); }))
        << session.capture_text();
    session.send_literal("7");
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(5) == "Skin        :7"; })) << session.capture_text();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_until([&] { return session.cursor() == std::make_pair(6, 14); }))
        << session.capture_text();
    session.send_keys({"Escape"});
    ASSERT_NO_FATAL_FAILURE(menu_shown());
  }
  // Quit & Save, answering no where changes were made; the exit status is
  // known when the wrapper started the program.
  void quit(bool changed, bool wrapped = true) {
    ASSERT_NO_FATAL_FAILURE(move_highlight("End", 14, 35, 8, 35));
    session.send_keys({"Enter"});
    if (changed) {
      ASSERT_TRUE(session.wait_for_text("Do you wish to save them? (Y/N):")) << session.capture_text();
      session.send_keys({"n"});
      ASSERT_TRUE(session.wait_for_text("Do you wish to save them? (Y/N):n")) << session.capture_text();
      session.send_keys({"Enter"});
    }
    if (!wrapped) {
      ASSERT_TRUE(session.wait_for_screen_given_back()) << session.capture_text();
      return;
    }
    const auto status = session.wait_for_exit();
    ASSERT_TRUE(status.has_value()) << session.capture_text();
    EXPECT_EQ(*status, 0);
  }

  TmuxSession session;
};

enum class Keeper { kNone, kProgram, kEntry };

struct TitleTerminal {
  const char* what;
  std::vector<std::string> environment;
  Keeper keeper;  // who pushes and pops the user's title; kNone for no title
};
void PrintTo(const TitleTerminal& c, std::ostream* out) { *out << c.what; }

class TitleByTerminal : public WindowTitle, public ::testing::WithParamInterface<TitleTerminal> {};

TEST_P(TitleByTerminal, NamesTheFileMarksTheChangeAndGivesTheUsersBack) {
  const TitleTerminal& c = GetParam();
  std::vector<std::string> environment = c.environment;
  environment.insert(environment.end(), {"LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  session.start_program_logged(environment);
  ASSERT_NO_FATAL_FAILURE(menu_shown());
  const bool titled = c.keeper != Keeper::kNone;
  if (titled) {
    EXPECT_TRUE(title_becomes("varnethil: party.sav")) << title();
  }
  ASSERT_NO_FATAL_FAILURE(make_a_change());
  if (titled) {
    EXPECT_TRUE(title_becomes("varnethil: party.sav (changed)")) << title();
  } else {
    EXPECT_EQ(title(), kUserTitle);
  }
  ASSERT_NO_FATAL_FAILURE(quit(true));
  ASSERT_TRUE(session.wait_for_screen_given_back());
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();

  const std::string out = program_output();
  ASSERT_FALSE(out.empty()) << session.output_log();
  if (!titled) {
    EXPECT_EQ(out.find(kSetTitle), std::string::npos);
    for (std::string_view stack_operation : {kPush, kPop, kEntryPush, kEntryPop})
      EXPECT_EQ(out.find(stack_operation), std::string::npos);
    return;
  }
  const std::string_view push = c.keeper == Keeper::kProgram ? kPush : kEntryPush;
  const std::string_view pop = c.keeper == Keeper::kProgram ? kPop : kEntryPop;
  // Pushed and popped once each, by one side only.
  EXPECT_EQ(occurrences(out, kPush) + occurrences(out, kEntryPush), 1U) << out;
  EXPECT_EQ(occurrences(out, kPop) + occurrences(out, kEntryPop), 1U) << out;
  const std::size_t pushed = out.find(push), set = out.find("\x1b]2;varnethil: party.sav\x1b\\"),
                    marked = out.find("\x1b]2;varnethil: party.sav (changed)\x1b\\"), popped = out.find(pop);
  ASSERT_NE(pushed, std::string::npos) << out;
  ASSERT_NE(set, std::string::npos) << out;
  ASSERT_NE(marked, std::string::npos) << out;
  ASSERT_NE(popped, std::string::npos) << out;
  EXPECT_LT(pushed, set);
  EXPECT_LT(set, marked);
  EXPECT_LT(marked, popped);
  EXPECT_EQ(occurrences(out, kSetTitle), 2U) << "the title is set only when it changes";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TitleByTerminal,
    ::testing::Values(TitleTerminal{"tmux", {"TERM=tmux-256color"}, Keeper::kProgram},
                      TitleTerminal{"xterm entry", {"TERM=xterm-256color"}, Keeper::kEntry},
                      TitleTerminal{"screen forced on", {"TERM=screen", "VARNETHIL_TITLE=on"}, Keeper::kProgram},
                      TitleTerminal{"tmux turned off", {"TERM=tmux-256color", "VARNETHIL_TITLE=off"}, Keeper::kNone},
                      TitleTerminal{"screen", {"TERM=screen"}, Keeper::kNone},
                      TitleTerminal{"linux", {"TERM=linux"}, Keeper::kNone}),
    [](const auto& info) { return testing::case_name(info.param.what); });

TEST_F(WindowTitle, AFileNameOfEscapesPutsNoneIntoTheTitle) {
  const std::string name = "a\x1b]2;owned\a\x1b[2J.sav";
  write_party_file(session.dir() / name, sample_party());
  session.set_program_arguments({name});
  session.start_program_logged({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  ASSERT_NO_FATAL_FAILURE(menu_shown());
  EXPECT_TRUE(title_becomes("varnethil: $'a\\e]2;owned\\x07\\e[2J.sav'")) << title();
  ASSERT_NO_FATAL_FAILURE(quit(false));
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();
  const std::string out = program_output();
  const std::size_t set = out.find(kSetTitle);
  ASSERT_NE(set, std::string::npos) << out;
  const std::size_t end = out.find("\x1b\\", set);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(out.substr(set, end + 2 - set), "\x1b]2;varnethil: $'a\\e]2;owned\\x07\\e[2J.sav'\x1b\\");
  EXPECT_EQ(out.find("owned\a"), std::string::npos);
}

// A save without leaving (F2) drops the mark, and the next change brings it
// back.
TEST_F(WindowTitle, ASaveWithoutLeavingDropsTheMark) {
  session.start_program_logged({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  ASSERT_NO_FATAL_FAILURE(menu_shown());
  ASSERT_NO_FATAL_FAILURE(make_a_change());
  ASSERT_TRUE(title_becomes("varnethil: party.sav (changed)")) << title();
  session.send_keys({"F2"});
  ASSERT_TRUE(session.wait_for_text("Saved party.sav.")) << session.capture_text();
  EXPECT_TRUE(title_becomes("varnethil: party.sav")) << title();
  ASSERT_NO_FATAL_FAILURE(make_a_change());
  EXPECT_TRUE(title_becomes("varnethil: party.sav (changed)")) << title();
  ASSERT_NO_FATAL_FAILURE(quit(true));
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();
}

// A file of another size, not edited after all, ends the program with the
// user's title back.
TEST_F(WindowTitle, AFileNotEditedAfterAllGivesTheUsersTitleBack) {
  std::ofstream(session.dir() / "party.sav", std::ios::binary | std::ios::app) << std::string(100, 'x');
  session.start_program_logged({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  ASSERT_TRUE(session.wait_for_text("Edit it as a saved party? (Y/N):N")) << session.capture_text();
  EXPECT_TRUE(title_becomes("varnethil: party.sav")) << title();
  session.send_keys({"Enter"});
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 1);
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();
  EXPECT_NE(program_output().find(kPop), std::string::npos);
}

// The title does not wait for the terminal to grow: the size notice shows
// while the file is named.
TEST_F(WindowTitle, ATerminalTooSmallNamesTheFileAsWell) {
  session.set_rows(20);
  session.start_program_logged({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  ASSERT_TRUE(session.wait_for_text("Terminal too small")) << session.capture_text();
  EXPECT_TRUE(title_becomes("varnethil: party.sav")) << title();
  session.resize(80, 25);
  ASSERT_NO_FATAL_FAILURE(menu_shown());
  ASSERT_NO_FATAL_FAILURE(quit(false));
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();
}

// Ctrl-Z gives the user's title back to the shell; fg pushes it again and
// sets the program's.
TEST_F(WindowTitle, CtrlZPopsAndFgPushesAndSetsAgain) {
  session.start_program_in_shell({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"}, true);
  ASSERT_NO_FATAL_FAILURE(menu_shown());
  ASSERT_TRUE(title_becomes("varnethil: party.sav")) << title();
  session.send_keys({"C-z"});
  ASSERT_TRUE(session.wait_for_text("Stopped")) << session.capture_text();
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();
  session.continue_with_fg();
  ASSERT_NO_FATAL_FAILURE(menu_shown());
  EXPECT_TRUE(title_becomes("varnethil: party.sav")) << title();
  const std::string out = program_output();
  const std::size_t first_pop = out.find(kPop), second_push = out.find(kPush, first_pop);
  ASSERT_NE(first_pop, std::string::npos) << out;
  ASSERT_NE(second_push, std::string::npos) << out;
  EXPECT_NE(out.find("\x1b]2;varnethil: party.sav\x1b\\", second_push), std::string::npos) << out;
  ASSERT_NO_FATAL_FAILURE(quit(false, false));
  EXPECT_TRUE(title_becomes(kUserTitle)) << title();
}

// A signal ends the program with the user's title back, whoever pushed it.
TEST_F(WindowTitle, ASignalGivesTheUsersTitleBack) {
  for (const char* term : {"TERM=tmux-256color", "TERM=xterm-256color"}) {
    SCOPED_TRACE(term);
    TmuxSession own;
    write_party_file(own.dir() / "party.sav", sample_party());
    own.set_program_setup("printf \"\\033]2;user title\\007\"");
    own.start_program({term, "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
    ASSERT_TRUE(own.wait_for_text("Hit ENTER to select")) << own.capture_text();
    ASSERT_TRUE(own.wait_until([&] { return own.pane_format("pane_title") == "varnethil: party.sav"; }));
    const auto pid = own.program_pid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(::kill(*pid, SIGTERM), 0);
    const auto status = own.wait_for_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 128 + SIGTERM);
    EXPECT_TRUE(own.wait_until([&] { return own.pane_format("pane_title") == kUserTitle; }))
        << own.pane_format("pane_title");
  }
}

}  // namespace
}  // namespace varnethil::e2e
