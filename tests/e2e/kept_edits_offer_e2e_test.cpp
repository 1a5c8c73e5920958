// Edits kept by an earlier run, offered back at start through a real
// terminal: a newer kept file is offered, "Y" edits its values and the save
// removes it, "N" leaves it; an older one is not offered; --set and --print
// neither offer nor remove.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/editing_case.h"
#include "e2e/golden_screen.h"
#include "e2e/party_fixture.h"
#include "e2e/program_run.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

constexpr time_t kPartyTime = 1'700'000'000;  // 11/14/23 22:13:20 UTC
constexpr char kOfferLine[] = "party.sav.save holds changes kept on 11/14/23 at 22:23.";

class KeptEditsOffer : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none", "TZ=UTC"};
    kept_image = fixture;
    kept_image.food.set(42);
  }

  fs::path dir() const { return session.dir(); }

  static void set_time(const fs::path& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }

  // The party, and kept edits (food 42) modified `after` seconds after it.
  void write_files(time_t after) {
    write_fixture();
    set_time(dir() / "party.sav", kPartyTime);
    write_party_file(dir() / "party.sav.save", kept_image);
    set_time(dir() / "party.sav.save", kPartyTime + after);
  }

  bool offer_shown() {
    return session.row_text(10) == kOfferLine && session.row_text(11) == "Edit them instead? (Y/N):N" &&
           cursor_at(11, 26);
  }

  void start_to_offer(int rows = 25) {
    write_files(600);
    session.set_rows(rows);
    session.start_program(environment);
    ASSERT_TRUE(session.wait_until([&] { return offer_shown(); })) << session.capture_text();
  }

  PartyImage kept_image{};
};

class KeptEditsOfferRows : public KeptEditsOffer, public ::testing::WithParamInterface<int> {};

TEST_P(KeptEditsOfferRows, TheOfferLooksAsItsGolden) {
  ASSERT_NO_FATAL_FAILURE(start_to_offer(GetParam()));
  expect_golden_screen(session, GetParam(), "kept_edits_offer");
}

INSTANTIATE_TEST_SUITE_P(Rows, KeptEditsOfferRows, ::testing::Values(25, 24),
                         [](const auto& info) { return "Rows" + std::to_string(info.param); });

TEST_F(KeptEditsOffer, YesEditsTheKeptValuesAndTheSaveRemovesThem) {
  ASSERT_NO_FATAL_FAILURE(start_to_offer());
  ASSERT_TRUE(type_into_field("y", 11, 26));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return menu_shown() && menu_highlight_on(0); }, "the menu"));
  // The kept food is on the screen.
  ASSERT_TRUE(open_menu_entry("other_items", [&] {
    return cursor_at(5, 10) && session.row_text(5).starts_with("Food    :") &&
           session.row_text(5).find("42") != std::string::npos;
  }));
  ASSERT_TRUE(escape_to_menu());
  // Changes are unsaved, so the question is asked.
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(kept_image)));
  EXPECT_FALSE(fs::exists(dir() / "party.sav.save"));
}

TEST_F(KeptEditsOffer, NoLeavesTheKeptEditsAlone) {
  ASSERT_NO_FATAL_FAILURE(start_to_offer());
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return menu_shown() && menu_highlight_on(0); }, "the menu"));
  ASSERT_TRUE(quit_unchanged());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "party.sav.save"), bytes_of(kept_image)));
}

TEST_F(KeptEditsOffer, OlderKeptEditsAreNotOffered) {
  write_files(-600);
  session.start_program(environment);
  ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
  ASSERT_TRUE(quit_unchanged());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(fs::exists(dir() / "party.sav.save"));
}

TEST_F(KeptEditsOffer, SetAndPrintNeitherOfferNorRemove) {
  write_files(600);
  const ProgramRun set = run_program(dir(), {"-s", "supplies.food=7"}, Input::kNoTerminal);
  EXPECT_EQ(set.status, 0) << set.err;
  const ProgramRun printed = run_program(dir(), {"-p"}, Input::kNoTerminal);
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(printed.out.find("supplies.food=7"), std::string::npos) << printed.out;
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "party.sav.save"), bytes_of(kept_image)));
}

// The whole way round: edits kept as a signal ends one run are offered by
// the next run on the same file, and its save puts them in the file.
TEST_F(KeptEditsOffer, EditsKeptByASignalAreOfferedByTheNextRun) {
  environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"};
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  EXPECT_EQ(session.file_text("stderr.txt"),
            "varnethil: the unsaved changes are in party.sav.save; varnethil offers them at its next start\n");

  // The next run, in a terminal of its own, on the same file.
  TmuxSession next;
  const std::string party = (dir() / "party.sav").string();
  next.set_program_arguments({party});
  next.start_program(environment);
  ASSERT_TRUE(next.wait_until([&] {
    return next.row_text(10).starts_with(party + ".save holds changes kept on ") &&
           next.row_text(11) == "Edit them instead? (Y/N):N";
  })) << next.capture_text();
  next.send_literal("y");
  ASSERT_TRUE(next.wait_until([&] { return next.row_text(11) == "Edit them instead? (Y/N):y"; }));
  next.send_keys({"Enter"});
  ASSERT_TRUE(next.wait_for_text("Hit ENTER to select")) << next.capture_text();
  next.send_keys({"End"});
  ASSERT_TRUE(next.wait_for_key_read());
  next.send_keys({"Enter"});
  ASSERT_TRUE(next.wait_for_text("Do you wish to save them? (Y/N):")) << next.capture_text();
  ASSERT_TRUE(next.wait_for_key_read());
  next.send_keys({"Enter"});
  ASSERT_EQ(next.wait_for_exit(), 0);
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(kept_image)));
  EXPECT_FALSE(fs::exists(dir() / "party.sav.save"));
}

}  // namespace
}  // namespace varnethil::e2e
