// Saving without leaving, through a real terminal: F2 and Ctrl-S at the
// menu save at once and stay, Quit & Save then asks nothing, and a signal
// after the save keeps nothing, since nothing is unsaved. Also the goldens
// of the menu's line after a save and of the save question after a slip.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "e2e/editing_case.h"
#include "e2e/golden_screen.h"
#include "e2e/party_fixture.h"

namespace varnethil::e2e {
namespace {

class MenuSave : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    expected = fixture;
    expected.food.set(42);
  }
  // From the menu after an edit: the key, and the line saying it saved.
  bool save_with(const std::string& key) {
    return press(
        {key}, [&] { return session.row_text(16) == "Saved party.sav." && menu_highlight_on(0); }, "the save's line");
  }
  PartyImage expected{};
};

class SaveKey : public MenuSave, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveKey, SavesAndStaysAndQuitAndSaveThenAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(save_with(GetParam()));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
  EXPECT_EQ(session.file_text("exit_status"), "");
  EXPECT_TRUE(session.alternate_screen_on());
  // The next key takes the line away and moves the highlight.
  ASSERT_TRUE(press(
      {"Down"}, [&] { return menu_highlight_on(1) && session.row_text(16).empty(); }, "the line gone"));
  // Nothing is left to save: Quit & Save ends at once.
  ASSERT_TRUE(quit_unchanged());
  ASSERT_TRUE(exited_with(0));
  expect_terminal_given_back();
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
}

INSTANTIATE_TEST_SUITE_P(Keys, SaveKey, ::testing::Values("F2", "C-s"),
                         [](const auto& info) { return std::string(info.param[0] == 'F' ? "F2" : "CtrlS"); });

// The keeper compares with the bytes last saved, so after the save a signal
// keeps nothing; an edit after it is kept again.
TEST_F(MenuSave, ASignalAfterTheSaveKeepsOnlyWhatCameAfter) {
  environment.push_back("HOME=" + session.dir().string());
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(save_with("F2"));
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  EXPECT_EQ(names_in(session.dir()).count("party.sav.save"), 0u) << session.file_text("stderr.txt");
  EXPECT_EQ(session.file_text("stderr.txt"), "");
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
}

TEST_F(MenuSave, AnEditAfterTheSaveIsKeptOnASignal) {
  environment.push_back("HOME=" + session.dir().string());
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(save_with("C-s"));
  // Gold 7 after the save.
  ASSERT_TRUE(open_menu_entry("other_items", [&] { return cursor_at(5, 10); }));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(6, 10); }, "the gold field"));
  ASSERT_TRUE(type_into_field("7", 6, 10));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(7, 10); }, "the field after the gold"));
  ASSERT_TRUE(escape_to_menu());
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  PartyImage kept = expected;
  kept.gold.set(7);
  EXPECT_TRUE(same_bytes(read_file_bytes(session.dir() / "party.sav.save"), bytes_of(kept)))
      << session.file_text("stderr.txt");
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
}

class MenuSaveRows : public MenuSave, public ::testing::WithParamInterface<int> {};

TEST_P(MenuSaveRows, TheSavedLineLooksAsItsGolden) {
  session.set_rows(GetParam());
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(save_with("F2"));
  expect_golden_screen(session, GetParam(), "menu_saved");
}

TEST_P(MenuSaveRows, TheSaveQuestionAfterASlipLooksAsItsGolden) {
  session.set_rows(GetParam());
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_question());
  ASSERT_TRUE(type_into_field("t", 11, 33));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return question_shown() && cursor_at(11, 33); }, "the question again"));
  expect_golden_screen(session, GetParam(), "save_question_slip");
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuSaveRows, ::testing::Values(25, 24),
                         [](const auto& info) { return "Rows" + std::to_string(info.param); });

}  // namespace
}  // namespace varnethil::e2e
