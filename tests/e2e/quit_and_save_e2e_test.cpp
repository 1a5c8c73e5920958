// "Quit & Save" under tmux: when the question is asked, what each answer
// writes to party.sav, the terminal handed back, and a save that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "e2e/editing_case.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {
namespace {

struct FileStamp {
  ino_t inode = 0;
  timespec modified{};
};

FileStamp stamp_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return FileStamp{info.st_ino, info.st_mtim};
}

bool same_stamp(const FileStamp& a, const FileStamp& b) {
  return a.inode == b.inode && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

class QuitAndSave : public EditingCase {
 protected:
  // Food 42 stored, back at the menu; `expected` is the fixture with that
  // change.
  bool change_food() {
    expected = fixture;
    expected.food.set(42);
    return EditingCase::change_food();
  }

  std::filesystem::path party_path() const { return session.dir() / "party.sav"; }

  PartyImage expected{};
};

TEST_F(QuitAndSave, NothingChangedEndsAtOnceWithoutTouchingTheFile) {
  ASSERT_NO_FATAL_FAILURE(start());
  const FileStamp before = stamp_of(party_path());
  ASSERT_TRUE(press(
      {"End"}, [&] { return last_menu_entry_highlighted(); }, "the highlight on Quit & Save"));
  session.send_keys({"Enter"});  // no question follows: the program ends on its own
  ASSERT_TRUE(exited_with(0));
  expect_terminal_given_back();
  EXPECT_TRUE(same_stamp(stamp_of(party_path()), before));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
}

struct AnswerCase {
  const char* name;
  std::string typed;       // typed into the answer field first
  std::string ending_key;  // the key that ends the field
  bool saves;
};

void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class QuitAnswer : public QuitAndSave, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuitAnswer, SavesOnlyOnYAndEndsWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(start());
  const FileStamp before = stamp_of(party_path());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_question());
  EXPECT_EQ(session.file_text("exit_status"), "");  // still asking
  ASSERT_TRUE(type_into_field(GetParam().typed, 11, 33));
  session.send_keys({GetParam().ending_key});
  ASSERT_TRUE(exited_with(0));
  expect_terminal_given_back();
  if (GetParam().saves) {
    EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
  } else {
    EXPECT_TRUE(same_stamp(stamp_of(party_path()), before));
    EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitAnswer,
                         ::testing::Values(AnswerCase{"EnterKeepsTheY", "", "Enter", true},
                                           AnswerCase{"LowerYThenEnter", "y", "Enter", true},
                                           AnswerCase{"TabTakesTheShownY", "", "Tab", true},
                                           AnswerCase{"LowerNThenEnter", "n", "Enter", false},
                                           AnswerCase{"UpperNThenDown", "N", "Down", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// "t" beside "y", then Enter: a slip, not a no. One tone, the question
// stays with "Y" shown again, and the edits can still be saved.
TEST_F(QuitAndSave, ASlipAtTheQuestionRingsOnceAndAsksAgain) {
  environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"};
  logged = true;
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_question());
  const auto bells = [&] {
    const std::string output = session.output_log();
    return std::count(output.begin(), output.end(), '\a');
  };
  const auto before = bells();
  ASSERT_TRUE(type_into_field("t", 11, 33));
  ASSERT_TRUE(press(
      {"Enter"},
      [&] {
        return bells() == before + 1 && session.row_text(11) == "Do you wish to save them? (Y/N):Y" &&
               cursor_at(11, 33);
      },
      "one tone and the question again with Y"));
  EXPECT_EQ(session.file_text("exit_status"), "");
  EXPECT_EQ(session.row_text(10), "Changes have been made!");
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return session.wait_for_exit(0s).has_value(); }, "the end"));
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(session.wait_until([&] { return bells() == before + 3; })) << "the slip's tone, then the save's two";
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
}

TEST_F(QuitAndSave, EscapeAtTheQuestionGoesBackToTheMenuAndAsksAgain) {
  ASSERT_NO_FATAL_FAILURE(start());
  const FileStamp before = stamp_of(party_path());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_question());
  ASSERT_TRUE(escape_to_menu());  // the highlight is back on "Edit Player Stats"
  EXPECT_EQ(session.file_text("exit_status"), "");
  EXPECT_TRUE(same_stamp(stamp_of(party_path()), before));
  EXPECT_TRUE(session.alternate_screen_on());
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  expect_terminal_given_back();
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
}

struct LengthCase {
  const char* name;
  std::size_t file_length;
};

void PrintTo(const LengthCase& length, std::ostream* out) { *out << length.name; }

class FileLength : public QuitAndSave, public ::testing::WithParamInterface<LengthCase> {};

// A short file loads as far as it goes, the rest zero; a long one loads its
// first 502 bytes. A save writes the 502-byte image, and after it the bytes
// of a long file past 502, as they were.
TEST_P(FileLength, SaveWritesTheImageAndKeepsTheTail) {
  PartyOptions options;
  options.file_length = GetParam().file_length;
  fixture_file = make_party_file(options);
  std::memset(fixture.data(), 0, kPartyFileSize);
  std::memcpy(fixture.data(), fixture_file.data(), std::min(fixture_file.size(), kPartyFileSize));
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  std::vector<std::uint8_t> saved = bytes_of(expected);
  if (fixture_file.size() > kPartyFileSize)
    saved.insert(saved.end(), fixture_file.begin() + kPartyFileSize, fixture_file.end());
  EXPECT_TRUE(same_bytes(party_file_bytes(), saved));
}

INSTANTIATE_TEST_SUITE_P(Lengths, FileLength,
                         ::testing::Values(LengthCase{"Short", kShortPartyLength},
                                           LengthCase{"Long", kLongPartyLength}),
                         [](const auto& info) { return std::string(info.param.name); });

// No file can grow under a file-size limit of zero (the program ignores
// SIGXFSZ, so its write fails instead of killing it); running as root, a
// read-only directory would not stop the save. The failure is shown on the
// program's own screen, a key goes back to the menu with the edits kept,
// and nothing is printed or left behind.
TEST_F(QuitAndSave, FailedSaveShowsWhyAndGoesBackToTheMenuWithTheEdits) {
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt; ulimit -f 0"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_save_failure("File too large", "party.sav"));
  EXPECT_TRUE(session.alternate_screen_on());
  ASSERT_TRUE(back_from_save_failure());
  // The edits are kept: the question is asked again.
  ASSERT_TRUE(quit_without_saving());
  ASSERT_TRUE(exited_with(0));
  expect_terminal_given_back();
  EXPECT_EQ(session.file_text("stderr.txt"), "");
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
  for (const auto& entry : std::filesystem::directory_iterator(session.dir())) {
    const std::string name = entry.path().filename().string();
    if (name == "party.sav") continue;
    EXPECT_EQ(name.find("party"), std::string::npos) << "left behind: " << name;
    EXPECT_FALSE(name.ends_with(".tmp")) << "left behind: " << name;
  }
}

}  // namespace
}  // namespace varnethil::e2e
