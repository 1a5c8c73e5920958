// At start, a party file that is not 502 bytes long is asked about before
// the menu: "Y" edits it, "N", a blank or Esc ends with status 1 and the
// file untouched, any other letter is asked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program_end.h"
#include "menu/main_menu.h"
#include "support/scratch_directory.h"
#include "support/test_app.h"
#include "support/tone_names.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::TestApp;

// Runs the whole program on the headless backend against a generated party file of a chosen
// length, with the keys scripted beforehand. The tests go through start(), whose result tells two
// outcomes apart: a ProgramEnd when the program ended itself, nothing when it ran out of keys, be
// that at the question or at the menu. Since nothing covers both, a test then looks at the screen
// to see where it stopped. The bytes start() wrote stay in the fixture, to be held against the
// loaded image and the file on disk.
class SizeQuestion : public testing::ScratchDirectoryTest {
 protected:
  // Writes a party file of that length as `name` and starts the program on
  // it with the keys pressed; the end, or nothing when it waits for a key.
  std::optional<ProgramEnd> start(TestApp& t, std::size_t length, const std::vector<Key>& keys,
                                  const std::string& name = "party.sav") {
    PartyOptions options;
    options.file_length = length;
    file = make_party_file(options);
    write_file(name, file);
    t.app.party_path = name;
    // Must come before the run: 50 rows differ from the 25 the program selects, so a mode given
    // back at the end shows up as an entry of its own in mode_changes().
    t.backend.set_video_config(VideoConfig{3, 50});
    for (const Key& key : keys) t.backend.press(key);
    return TestApp::ending_of([&] { run_program(t.app); });
  }

  static void expect_question(const TestApp& t, const std::string& first_line) {
    t.expect_start_question(first_line, "Edit it as a saved party? (Y/N):");
  }

  static bool menu_shown(const TestApp& t) { return t.text(24, 1, 19) == "Hit ENTER to select"; }
  // A short file is expected to be filled up with zeros and a long one to be cut: 300 bytes load
  // as those 300 and 202 zeros, 9886 bytes as the first 502.
  bool image_is_the_files_head(const TestApp& t) const {
    Bytes head = file;
    head.resize(kPartyFileSize, 0);
    return std::equal(head.begin(), head.end(), t.party.image.data());
  }

  // What the last start() wrote; the next call replaces it, so compare before starting again.
  Bytes file;
};

TEST_F(SizeQuestion, AFileOfAnotherSizeIsAskedAboutAfterTheLoadTones) {
  // 501 and 503 sit on either side of the accepted length, 0 has no bytes to load at all, and 1
  // needs the singular "byte".
  const std::pair<std::size_t, const char*> sizes[] = {
      {0, "party.sav is 0 bytes long, not 502."},       {1, "party.sav is 1 byte long, not 502."},
      {501, "party.sav is 501 bytes long, not 502."},   {503, "party.sav is 503 bytes long, not 502."},
      {9886, "party.sav is 9886 bytes long, not 502."},
  };
  for (const auto& [length, line] : sizes) {
    SCOPED_TRACE(line);
    TestApp t;
    EXPECT_EQ(start(t, length, {}), std::nullopt);
    expect_question(t, line);
    EXPECT_EQ(testing::tone_names(t.backend), (std::vector<std::string>{"alert", "done"}));
    // One entry only: the colour text mode is already selected when the question is drawn, and
    // nothing is given back while it waits.
    EXPECT_EQ(t.backend.mode_changes(), (std::vector<VideoConfig>{{kColourTextMode, 25}}));
  }
}

TEST_F(SizeQuestion, A502ByteFileOrAnySizeGoesStraightToTheMenu) {
  {
    TestApp t;
    EXPECT_EQ(start(t, kPartyFileSize, {}), std::nullopt);
    EXPECT_TRUE(menu_shown(t));
  }
  {
    TestApp t;
    // With any_size set, even the 9886 bytes that the other tests are asked about load without a
    // question.
    t.app.any_size = true;
    EXPECT_EQ(start(t, 9886, {}), std::nullopt);
    EXPECT_TRUE(menu_shown(t));
    EXPECT_TRUE(image_is_the_files_head(t));
  }
}

// In the third list the "t" is refused and the question put again, so the "y" after it has to
// replace the N shown.
TEST_F(SizeQuestion, YesEditsTheFile) {
  for (const std::vector<Key>& keys :
       {std::vector<Key>{Key::ch('Y'), keys::enter}, std::vector<Key>{Key::ch('y'), keys::tab},
        std::vector<Key>{Key::ch('t'), keys::enter, Key::ch('y'), keys::enter}}) {
    for (const std::size_t length : {std::size_t{300}, std::size_t{9886}}) {
      TestApp t;
      EXPECT_EQ(start(t, length, keys), std::nullopt);
      EXPECT_EQ(t.backend.keys_left(), 0u);
      EXPECT_TRUE(menu_shown(t));
      EXPECT_FALSE(t.screen.model().cursor_visible());
      EXPECT_TRUE(image_is_the_files_head(t));
      // Filling up or cutting the image to 502 bytes does not count as an edit, so there is
      // nothing to save yet.
      EXPECT_FALSE(t.party.changes_made);
      EXPECT_EQ(read_file("party.sav"), file);
    }
  }
}

TEST_F(SizeQuestion, NoBlankOrEscEndsWithStatusOneAndTheFileUntouched) {
  // Del wipes the N and leaves a blank, which counts as no; Esc counts as no even with a "y"
  // already typed in the field.
  const std::pair<const char*, std::vector<Key>> answers[] = {
      {"Enter on the N", {keys::enter}},
      {"n", {Key::ch('n'), keys::enter}},
      {"N and Down", {Key::ch('N'), keys::down}},
      {"a blank after Del", {keys::del, keys::enter}},
      {"Esc", {keys::esc}},
      {"Esc after a y", {Key::ch('y'), keys::esc}},
  };
  for (const auto& [what, keys_pressed] : answers) {
    SCOPED_TRACE(what);
    TestApp t;
    const std::optional<ProgramEnd> end = start(t, 300, keys_pressed);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 1);
    EXPECT_EQ(end->out, "");
    EXPECT_EQ(end->err, "varnethil: party.sav is 300 bytes long, not 502; not edited\n");
    EXPECT_EQ(read_file("party.sav"), file);
    // No temporary file or backup may be left beside the party file.
    EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav"}));
    // The display given back as Quit & Save gives it back.
    EXPECT_EQ(t.backend.mode_changes(), (std::vector<VideoConfig>{{kColourTextMode, 25}, {3, 50}}));
    // The screen is left blank in grey on black, with no trace of the question.
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(t.row(row), std::string(kScreenColumns, ' ')) << row;
      EXPECT_TRUE(t.colours(row, 1, kScreenColumns, 7, 0)) << row;
    }
  }
}

TEST_F(SizeQuestion, ASlipIsAskedAgainWithTheNShown) {
  TestApp t;
  EXPECT_EQ(start(t, 9886, {Key::ch('t'), keys::enter}), std::nullopt);
  EXPECT_EQ(t.backend.keys_left(), 0u);
  expect_question(t, "party.sav is 9886 bytes long, not 502.");
  // The first two tones are the load's; the third is for the refused letter.
  EXPECT_EQ(testing::tone_names(t.backend), (std::vector<std::string>{"alert", "done", "alert"}));
}

// The name as every name is shown on the screen, and the line cut at the
// screen's edge.
TEST_F(SizeQuestion, TheNameIsQuotedAndTheLineCut) {
  {
    TestApp t;
    EXPECT_EQ(start(t, 10, {}, "a\x1b]2;x\x07.sav"), std::nullopt);
    expect_question(t, "$'a\\e]2;x\\x07.sav' is 10 bytes long, not 502.");
  }
  {
    TestApp t;
    const std::string long_name(90, 'n');
    EXPECT_EQ(start(t, 10, {}, long_name), std::nullopt);
    // 90 letters fill the row, so the words about the length fall off the end. They must not wrap,
    // as row 11 holds the question, 32 columns wide, with its N in column 33.
    EXPECT_EQ(t.row(10), long_name.substr(0, kScreenColumns));
    EXPECT_EQ(t.text(11, 1, 33), "Edit it as a saved party? (Y/N):N");
  }
}

}  // namespace
}  // namespace varnethil
