/*
 * Drives quit_and_save with scripted keys, both directly and through main_menu, and checks what
 * becomes of a real party.sav on disk. QuitScene sets up the directory, the file and the loaded
 * party; a test then marks a change if it needs one, queues keys on the backend and runs the code.
 * The outcome is read from the exit status, the file, the emulated screen and the recorded tones.
 * Keys must be queued before the run, because a script that runs dry at a question ends the run
 * there. The scene changes the working directory of the whole process, so scenes must not overlap.
 */
#include "menu/quit_and_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program_end.h"
#include "menu/main_menu.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// A fresh program inside its own temporary directory holding a party.sav of
// known bytes, with the image loaded as if at start-up.
class QuitScene {
 public:
  // The order matters: the directory is entered before the file is written, because kFile is a
  // relative name, and the file must exist before load_party reads it.
  QuitScene() {
    // mkdtemp writes the chosen name over the X's in place, so it needs this writable string,
    // which afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "varnethil-quit-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    directory_ = pattern;
    char here[PATH_MAX];
    // Taken before the chdir below, since the destructor has to find its way back.
    if (getcwd(here, sizeof here) == nullptr) throw std::runtime_error("getcwd");
    previous_ = here;
    if (chdir(directory_.c_str()) != 0) throw std::runtime_error("chdir");

    // A known pattern that varies from byte to byte: 3, 10, 17 and so on, reaching 255 at i = 36
    // and wrapping to 6 at i = 37. It repeats after 256 bytes.
    for (std::size_t i = 0; i < kPartyFileSize; ++i) original_.push_back(static_cast<char>((i * 7 + 3) & 0xFF));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load opens the file.
    std::ofstream(kFile, std::ios::binary).write(original_.data(), static_cast<std::streamsize>(original_.size()));
    load_party(t.app);
    // Drops the tones of the load, so that the tests count only those of the quit.
    t.backend.clear_records();
    // The start-up found a 50-row screen and selected 80x25 colour text.
    t.app.saved_video_config = VideoConfig{3, 50};
    // 25 rows here against 50 in the saved configuration, so giving the start-up mode back is a
    // change that can be seen.
    t.backend.set_video_config(VideoConfig{kColourTextMode, 25});
    // Taken last, as the baseline that file_untouched compares with.
    stat(kFile, &before_);
  }
  // Leaves the directory before removing it. A failed chdir aborts, since a destructor should not
  // throw and later tests would otherwise run in the wrong place.
  ~QuitScene() {
    if (chdir(previous_.c_str()) != 0) std::abort();
    std::filesystem::remove_all(directory_);
  }
  // A copy would share the directory, and the first destructor to run would remove it under the
  // other scene.
  QuitScene(const QuitScene&) = delete;
  QuitScene& operator=(const QuitScene&) = delete;

  // One edit stored in the image, as an editor would.
  void make_a_change() {
    // saved_image repeats this value, so the two must be changed together.
    t.party.image.gold.set(1234);
    t.party.changes_made = true;
  }

  // Runs quit_and_save; gives the exit status, or nullopt when it returned
  // to its caller or waits for a key the script does not hold.
  std::optional<int> run() {
    const std::optional<ProgramEnd> end = TestApp::ending_of([&] { quit_and_save(t.app); });
    if (!end) return std::nullopt;
    return end->status;
  }

  std::string file_bytes() const {
    // Opened afresh by name at every call, so it reads the file now called party.sav even if a
    // save has put a new one in its place.
    std::ifstream in(kFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The original bytes with the one change made.
  std::string saved_image() const {
    // Built from the original bytes and not from the party in memory, so a stray change to that
    // image would show up as a difference.
    PartyImage expected{};
    std::memcpy(expected.data(), original_.data(), kPartyFileSize);
    expected.gold.set(1234);
    return std::string(reinterpret_cast<const char*>(expected.data()), kPartyFileSize);
  }
  // The inode shows a replaced file, the modification time a rewrite with the same bytes, and the
  // contents any other change. A file that is gone counts as touched.
  bool file_untouched() const {
    struct stat now {};
    if (stat(kFile, &now) != 0) return false;
    return now.st_ino == before_.st_ino && now.st_mtim.tv_sec == before_.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == before_.st_mtim.tv_nsec && file_bytes() == original_;
  }

  // The program ended normally: the start-up mode back, the screen blank in
  // light grey on black.
  void expect_screen_given_back() const {
    // back() on an empty list is undefined, so this stops the helper first. It leaves only the
    // helper; the calling test carries on.
    ASSERT_FALSE(t.backend.mode_changes().empty());
    EXPECT_EQ(t.backend.mode_changes().back(), (VideoConfig{3, 50}));
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(t.row(row), std::string(kScreenColumns, ' ')) << row;
      EXPECT_TRUE(t.colours(row, 1, kScreenColumns, 7, 0)) << row;
    }
  }

  // The program ended normally with the screen given back, no tone sounded
  // and the file left as it was.
  void expect_ended_unsaved() {
    // This performs the run itself, so callers queue their keys first and do not call run() as
    // well.
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(file_untouched());
    expect_screen_given_back();
    EXPECT_TRUE(t.backend.tones().empty());
  }

  // Row 11 holds 32 characters of question, which puts the one-character answer field at column
  // 33. The answer is left to the callers, as it differs between tests.
  void expect_question_shown() const {
    EXPECT_EQ(t.text(10, 1, 24), "Changes have been made! ");
    EXPECT_TRUE(t.colours(10, 1, 23, 14, 1));
    EXPECT_EQ(t.text(11, 1, 32), "Do you wish to save them? (Y/N):");
    EXPECT_TRUE(t.colours(11, 1, 32, 14, 1));
  }

  static constexpr const char* kFile = "party.sav";
  TestApp t;

 private:
  std::string directory_, previous_;
  std::string original_;
  struct stat before_ {};
};

// No key is queued, so a question would leave run() with nullopt; the status 0 shows that none was
// asked.
TEST(QuitAndSave, NothingChangedAsksNothingAndLeavesTheFileAlone) {
  QuitScene s;
  s.expect_ended_unsaved();
}

TEST(QuitAndSave, QuestionAndPrefilledAnswerAsShown) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  EXPECT_EQ(s.run(), std::nullopt) << "waits at the question";
  s.expect_question_shown();
  EXPECT_EQ(t.text(11, 33, 1), "Y");
  EXPECT_TRUE(t.colours(11, 33, 1, 14, 6));
  // The cell after the answer has the plain background, so the field is exactly one cell wide.
  EXPECT_EQ(t.text(11, 34, 1), " ");
  EXPECT_TRUE(t.colours(11, 34, 1, 14, 1));
  EXPECT_EQ(t.screen.model().row(), 11);
  EXPECT_EQ(t.screen.model().column(), 33);
  EXPECT_TRUE(t.screen.model().cursor_visible());
  EXPECT_NE(t.text(2, 29, 21).find("Varnethil Editor!"), std::string::npos) << "header drawn";
}

TEST(QuitAndSave, AnswersThatSave) {
  // Enter is not the only key that takes the answer: the arrows, paging keys, F11, F12 and
  // brackets do too. In the End case the cursor has moved past the "Y", so the "n" finds the field
  // full and is refused.
  const std::vector<std::pair<const char*, std::vector<Key>>> answers = {
      {"Enter at once", {keys::enter}},
      {"y", {Key::ch('y'), keys::enter}},
      {"Y", {Key::ch('Y'), keys::enter}},
      {"Tab", {keys::tab}},
      {"Shift+Tab", {keys::shift_tab}},
      {"Up", {keys::up}},
      {"Down", {keys::down}},
      {"PgUp", {keys::page_up}},
      {"PgDn", {keys::page_down}},
      {"F11", {keys::f11}},
      {"F12", {keys::f12}},
      {"[", {Key::ch('[')}},
      {"]", {Key::ch(']')}},
      {"End and a refused key keep the Y", {keys::end, Key::ch('n'), keys::enter}},
      {"n over-typed by Backspace then y", {Key::ch('n'), keys::backspace, Key::ch('y'), keys::enter}},
  };
  for (const auto& [what, keys_pressed] : answers) {
    SCOPED_TRACE(what);
    // A new scene for each answer, because a save rewrites the file and changes the state the next
    // answer would start from.
    QuitScene s;
    TestApp& t = s.t;
    s.make_a_change();
    for (const Key& key : keys_pressed) t.backend.press(key);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.file_bytes(), s.saved_image());
    s.expect_screen_given_back();
    EXPECT_EQ(t.backend.keys_left(), 0u);
  }
}

TEST(QuitAndSave, AnswersThatDoNotSave) {
  // A blank counts as no, whether typed or left by deleting. In the Backspace case End steps past
  // the "Y", Backspace erases it and Down takes the empty field.
  const std::vector<std::pair<const char*, std::vector<Key>>> answers = {
      {"n", {Key::ch('n'), keys::enter}},
      {"N", {Key::ch('N'), keys::tab}},
      {"blank after Del", {keys::del, keys::enter}},
      {"blank after End and Backspace", {keys::end, keys::backspace, keys::down}},
      {"a blank typed", {Key::ch(' '), keys::enter}},
  };
  for (const auto& [what, keys_pressed] : answers) {
    SCOPED_TRACE(what);
    QuitScene s;
    TestApp& t = s.t;
    s.make_a_change();
    for (const Key& key : keys_pressed) t.backend.press(key);
    s.expect_ended_unsaved();
  }
}

// A character that is neither Y nor N nor a blank is a slip, whichever key
// takes it: one alert tone, the question stays, and the field opens again
// on "Y", so a slip never throws the edits away.
TEST(QuitAndSave, ASlipIsAskedAgainWithTheYShown) {
  // In the last two cases the bracket takes the field although it already holds a "t". Were it
  // treated as a second character, it would be refused and the "t" would still be on the screen.
  const std::vector<std::pair<const char*, std::vector<Key>>> slips = {
      {"t Enter", {Key::ch('t'), keys::enter}},
      {"x Tab", {Key::ch('x'), keys::tab}},
      {"1 F12", {Key::ch('1'), keys::f12}},
      {"q F11", {Key::ch('q'), keys::f11}},
      {"u Up", {Key::ch('u'), keys::up}},
      {"u Down", {Key::ch('u'), keys::down}},
      {"b PgUp", {Key::ch('b'), keys::page_up}},
      {"m PgDn", {Key::ch('m'), keys::page_down}},
      {"t Shift+Tab", {Key::ch('t'), keys::shift_tab}},
      {"t [", {Key::ch('t'), Key::ch('[')}},
      {"t ]", {Key::ch('t'), Key::ch(']')}},
  };
  for (const auto& [what, keys_pressed] : slips) {
    SCOPED_TRACE(what);
    QuitScene s;
    TestApp& t = s.t;
    s.make_a_change();
    for (const Key& key : keys_pressed) t.backend.press(key);
    EXPECT_EQ(s.run(), std::nullopt) << "still asking";
    EXPECT_EQ(t.backend.keys_left(), 0u);
    s.expect_question_shown();
    EXPECT_EQ(t.text(11, 33, 1), "Y");
    EXPECT_TRUE(t.colours(11, 33, 1, 14, 6));
    EXPECT_EQ(t.screen.model().row(), 11);
    EXPECT_EQ(t.screen.model().column(), 33);
    ASSERT_EQ(t.backend.tones().size(), 1u);
    // The alert comes to 1193180 / 238 = 5013.36 Hz, within the tolerance of 1.0.
    EXPECT_NEAR(t.backend.tones()[0].frequency_hz, 5013.0, 1.0);
    EXPECT_EQ(t.backend.tones()[0].duration_ms, 200);
    EXPECT_TRUE(s.file_untouched());
    // The start-up mode is given back only when the program ends, so nothing may have switched
    // yet.
    EXPECT_TRUE(t.backend.mode_changes().empty());
  }
}

// After a slip the question is answered as at first: the fresh "Y" saves,
// Esc goes back to the menu, and two slips are two tones.
TEST(QuitAndSave, AfterASlipTheQuestionTakesEveryAnswer) {
  {
    QuitScene s;
    s.make_a_change();
    // The second Enter finds the fresh "Y" and saves. Had the "t" stayed in the field, it would
    // have been a second slip and run() would give nullopt.
    s.t.backend.press(Key::ch('t')).press(keys::enter).press(keys::enter);
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(s.file_bytes(), s.saved_image());
    s.expect_screen_given_back();
  }
  {
    QuitScene s;
    s.make_a_change();
    s.t.backend.press(Key::ch('t')).press(keys::enter).press(Key::ch('N')).press(keys::enter);
    EXPECT_EQ(s.run(), 0);
    EXPECT_TRUE(s.file_untouched());
    s.expect_screen_given_back();
  }
  {
    QuitScene s;
    s.make_a_change();
    s.t.backend.press(Key::ch('t')).press(keys::enter).press(keys::esc);
    EXPECT_EQ(s.run(), std::nullopt);
    EXPECT_EQ(s.t.backend.keys_left(), 0u);
    EXPECT_TRUE(s.file_untouched());
    EXPECT_TRUE(s.t.party.changes_made);
  }
  {
    QuitScene s;
    s.make_a_change();
    // Each Enter takes a wrong letter, so the question comes round twice and is still waiting when
    // the keys run out.
    s.t.backend.press(Key::ch('t')).press(keys::enter).press(Key::ch('r')).press(keys::enter);
    EXPECT_EQ(s.run(), std::nullopt);
    EXPECT_EQ(s.t.backend.tones().size(), 2u);
    EXPECT_EQ(s.t.text(11, 33, 1), "Y");
  }
}

TEST(QuitAndSave, SecondPrintableKeyIsRefusedWithTheTone) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  // The "n" replaces the prefilled "Y" as the first key typed; the "y" then meets a full field.
  t.backend.press(Key::ch('n')).press(Key::ch('y'));
  EXPECT_EQ(s.run(), std::nullopt);
  EXPECT_EQ(t.text(11, 33, 1), "n");
  ASSERT_EQ(t.backend.tones().size(), 1u);
  EXPECT_NEAR(t.backend.tones()[0].frequency_hz, 5013.0, 1.0);
  EXPECT_EQ(t.backend.tones()[0].duration_ms, 200);
}

TEST(QuitAndSave, SecondPrintableKeyKeepsTheFirstAnswer) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  t.backend.press(Key::ch('n')).press(Key::ch('y')).press(keys::enter);
  EXPECT_EQ(s.run(), 0);
  // With the refused "y" ignored, Enter takes the "n", so the file stays as it was.
  EXPECT_TRUE(s.file_untouched());
}

TEST(QuitAndSave, EscReturnsToTheMenuWithNothingSaved) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  t.backend.press(keys::esc);
  EXPECT_EQ(s.run(), std::nullopt);
  EXPECT_EQ(t.backend.keys_left(), 0u);
  EXPECT_TRUE(s.file_untouched());
  // The change stays marked, so a later visit to Quit & Save asks again.
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_TRUE(t.backend.mode_changes().empty());
  EXPECT_TRUE(t.backend.tones().empty());
}

// Drives the menu: Up wraps to "Quit & Save", End goes there too.
TEST(QuitAndSave, FromTheMenuEscComesBackWithTheFirstEntryHighlighted) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  // The "n" is typed but not taken: Esc drops it and goes back without ending the program.
  t.backend.press(keys::up).press(keys::enter).press(Key::ch('n')).press(keys::esc);
  t.run_until_script_ends([&] { main_menu(t.app); });
  EXPECT_EQ(t.text(7, 32, 17), "Edit Player Stats");
  EXPECT_TRUE(t.colours(7, 32, 17, 14, 6));
  EXPECT_TRUE(t.colours(14, 35, 11, 14, 1)) << "Quit & Save no longer highlighted";
  EXPECT_FALSE(t.screen.model().cursor_visible());
  EXPECT_TRUE(s.file_untouched());
  EXPECT_TRUE(t.party.changes_made);
}

TEST(QuitAndSave, FromTheMenuASecondVisitAsksAgainWithTheAnswerReset) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  // First visit: "n" then Esc. Second visit: Enter at once takes the fresh "Y".
  t.backend.press(keys::end).press(keys::enter).press(Key::ch('n')).press(keys::esc);
  // End is needed again, because the menu comes back on its first entry. If the "n" had survived
  // the first visit, the last Enter would quit without saving and the file check below would fail.
  t.backend.press(keys::end).press(keys::enter).press(keys::enter);
  // The end of the program arrives as a thrown ProgramEnd, so a plain return from main_menu is a
  // failure.
  try {
    main_menu(t.app);
    FAIL() << "the menu returned";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_EQ(t.backend.keys_left(), 0u);
  EXPECT_EQ(s.file_bytes(), s.saved_image());
  s.expect_screen_given_back();
}

TEST(QuitAndSave, FromTheMenuASecondVisitShowsTheQuestion) {
  QuitScene s;
  TestApp& t = s.t;
  s.make_a_change();
  t.backend.press(keys::end).press(keys::enter).press(keys::esc);
  // The keys stop once the question is open, which leaves it on the screen to be checked.
  t.backend.press(keys::up).press(keys::enter);
  t.run_until_script_ends([&] { main_menu(t.app); });
  s.expect_question_shown();
  EXPECT_EQ(t.text(11, 33, 1), "Y");
}

}  // namespace
}  // namespace varnethil
