// A party file that is not 502 bytes long, from outside: the screens ask
// whether it is a saved party before the menu, "N" ends with status 1 and
// the file untouched, "Y" edits it with its tail kept; --set refuses it
// unless --any-size says it is meant.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/editing_case.h"
#include "e2e/golden_screen.h"
#include "e2e/party_fixture.h"
#include "e2e/program_run.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {
namespace {

// The image takes the first 502 bytes, so the tail is 9886 - 502 = 9384 bytes. The number is
// spelled out again in the question line and in the expected error texts, which must change with
// it.
constexpr std::size_t kOddLength = 9886;
constexpr char kQuestionLine[] = "party.sav is 9886 bytes long, not 502.";

class FileSize : public EditingCase {
 protected:
  void SetUp() override {
    // The base fixture comes first because its image is overwritten below with the head of the odd
    // file. Tests can then edit a copy of the image and append the tail to get the expected file.
    EditingCase::SetUp();
    PartyOptions options;
    options.file_length = kOddLength;
    fixture_file = make_party_file(options);
    std::memcpy(fixture.data(), fixture_file.data(), kPartyFileSize);
  }

  std::filesystem::path party_path() const { return session.dir() / "party.sav"; }

  // The program started on the file, up to its question; stderr to a file.
  void start_to_question(int rows = 25) {
    write_fixture();
    session.set_rows(rows);
    // Error output goes to a file in the session directory, so it cannot disturb the screen and
    // can be compared after the program ends.
    session.set_program_setup("exec 2>stderr.txt");
    session.start_program(environment);
    // The shared start() answers "Y" by itself, so this stops at the question and leaves the
    // answer to the test.
    ASSERT_TRUE(session.wait_until([&] { return size_question_shown(); })) << session.capture_text();
    EXPECT_EQ(session.row_text(10), kQuestionLine);
  }

  timespec modified() const {
    struct stat info {};
    EXPECT_EQ(::stat(party_path().c_str(), &info), 0);
    return info.st_mtim;
  }
};

class FileSizeRows : public FileSize, public ::testing::WithParamInterface<int> {};

TEST_P(FileSizeRows, TheQuestionLooksAsItsGolden) {
  ASSERT_NO_FATAL_FAILURE(start_to_question(GetParam()));
  expect_golden_screen(session, GetParam(), "size_question");
}

INSTANTIATE_TEST_SUITE_P(Rows, FileSizeRows, ::testing::Values(25, 24),
                         [](const auto& info) { return "Rows" + std::to_string(info.param); });

class FileSizeNo : public FileSize, public ::testing::WithParamInterface<const char*> {};

// "n" typed, the "N" shown taken with Enter, or Esc.
TEST_P(FileSizeNo, EndsWithStatusOneAndTheFileUntouched) {
  ASSERT_NO_FATAL_FAILURE(start_to_question());
  const timespec before = modified();
  const std::string answer = GetParam();
  if (answer == "Escape") {
    // Sent without waiting for a screen, since the program ends on the answer; the exit status is
    // what is waited for.
    session.send_keys({"Escape"});
  } else {
    ASSERT_TRUE(type_into_field(answer, 11, 33));
    session.send_keys({"Enter"});
  }
  ASSERT_TRUE(exited_with(1));
  expect_terminal_given_back();
  EXPECT_EQ(session.file_text("stderr.txt"), "varnethil: party.sav is 9886 bytes long, not 502; not edited\n");
  EXPECT_TRUE(same_bytes(party_file_bytes(), fixture_file));
  // Equal bytes alone would also pass if the same content were written again; the unchanged
  // modification time, down to nanoseconds, rules that out.
  EXPECT_EQ(modified().tv_sec, before.tv_sec);
  EXPECT_EQ(modified().tv_nsec, before.tv_nsec);
  EXPECT_EQ(names_in(session.dir()).count("party.sav.save"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, FileSizeNo, ::testing::Values("n", "", "Escape"), [](const auto& info) {
  return std::string(*info.param == '\0' ? "EnterOnTheN" : info.param);
});

TEST_F(FileSize, ASlipIsAskedAgainAndYesEditsWithTheTailKept) {
  ASSERT_NO_FATAL_FAILURE(start_to_question());
  ASSERT_TRUE(type_into_field("t", 11, 33));
  // The question counts as shown only with "N" in its field, so the "t" just typed cannot satisfy
  // the wait before Enter is handled.
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return size_question_shown(); }, "the question again"));
  EXPECT_EQ(session.file_text("exit_status"), "");
  ASSERT_TRUE(type_into_field("y", 11, 33));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return menu_shown() && menu_highlight_on(0); }, "the menu"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  PartyImage expected = fixture;
  expected.food.set(42);
  std::vector<std::uint8_t> saved = bytes_of(expected);
  // The edit touches only the image: 502 bytes with the new food, then the original bytes from
  // offset 502 on, 9886 in all.
  saved.insert(saved.end(), fixture_file.begin() + kPartyFileSize, fixture_file.end());
  EXPECT_TRUE(same_bytes(party_file_bytes(), saved));
  EXPECT_EQ(session.file_text("stderr.txt"), "");
}

TEST_F(FileSize, SetRefusesItAndAnySizeSetsIt) {
  write_fixture();
  const ProgramRun refused = run_program(session.dir(), {"-s", "supplies.food=42"}, Input::kNoTerminal);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "varnethil: party.sav is 9886 bytes long, not 502; not edited\n");
  EXPECT_TRUE(same_bytes(party_file_bytes(), fixture_file));

  // Runs on the same file, which the refusal above left as it was, so the fixture is still the
  // right base for the expected bytes.
  const ProgramRun taken = run_program(session.dir(), {"--any-size", "-s", "supplies.food=42"}, Input::kNoTerminal);
  EXPECT_EQ(taken.status, 0) << taken.err;
  EXPECT_EQ(taken.err, "");
  PartyImage expected = fixture;
  expected.food.set(42);
  std::vector<std::uint8_t> saved = bytes_of(expected);
  saved.insert(saved.end(), fixture_file.begin() + kPartyFileSize, fixture_file.end());
  EXPECT_TRUE(same_bytes(party_file_bytes(), saved));

  // Printing is run without --any-size and still succeeds on the odd length.
  const ProgramRun printed = run_program(session.dir(), {"-p"}, Input::kNoTerminal);
  EXPECT_EQ(printed.status, 0) << printed.err;
  // The line breaks on both sides make this match a whole line, so a value such as 420 would not
  // pass.
  EXPECT_NE(printed.out.find("\nsupplies.food=42\n"), std::string::npos);
}

TEST_F(FileSize, AnySizeOpensTheMenuAtOnce) {
  write_fixture();
  session.set_program_arguments({"--any-size"});
  session.start_program(environment);
  // Nothing here answers a question, so if one came up the menu would not appear and the wait
  // would fail.
  ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
  ASSERT_TRUE(quit_unchanged());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), fixture_file));
}

}  // namespace
}  // namespace varnethil::e2e
