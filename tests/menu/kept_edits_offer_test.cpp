// At start, edits kept by an earlier run that a signal ended are offered in
// place of the party file when they are newer: "Y" takes their image as
// unsaved changes to the file (whose own tail stays), and the save that
// lands removes them; "N", a blank or Esc edits the file as it is; any
// other letter is asked again.
#include "menu/kept_edits_offer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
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
namespace fs = std::filesystem;

constexpr time_t kPartyTime = 1'700'000'000;  // 11/14/23 22:13:20 UTC
constexpr time_t kKeptTime = kPartyTime + 600;
constexpr char kOfferLine[] = "party.sav.save holds changes kept on 11/14/23 at 22:23.";

void set_time(const std::string& name, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
}

class KeptEditsOffer : public testing::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) saved_tz = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The party with a tail of its own; the kept edits differ in the image
    // and have another tail, which is never taken.
    party = make_party_file({});
    party.insert(party.end(), 100, 0x5A);
    kept = Bytes(party.begin(), party.begin() + kPartyFileSize);
    std::fill(kept.begin() + 100, kept.begin() + 110, 0x77);
    kept.insert(kept.end(), 50, 0x33);
    write_file("party.sav", party);
    set_time("party.sav", kPartyTime);
    write_file("party.sav.save", kept);
    set_time("party.sav.save", kKeptTime);
  }
  void TearDown() override {
    if (saved_tz)
      ::setenv("TZ", saved_tz->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    ScratchDirectoryTest::TearDown();
  }

  // Starts the program with the keys pressed; the end, or nothing when it
  // waits for a key.
  static std::optional<ProgramEnd> start(TestApp& t, const std::vector<Key>& keys, bool any_size = true) {
    t.app.any_size = any_size;
    for (const Key& key : keys) t.backend.press(key);
    return TestApp::ending_of([&] { run_program(t.app); });
  }

  static void expect_offer(const TestApp& t) { t.expect_start_question(kOfferLine, "Edit them instead? (Y/N):"); }

  static bool menu_shown(const TestApp& t) { return t.text(24, 1, 19) == "Hit ENTER to select"; }
  static bool image_is(const TestApp& t, const Bytes& bytes) {
    return std::equal(bytes.begin(), bytes.begin() + kPartyFileSize, t.party.image.data());
  }

  Bytes party, kept;
  std::optional<std::string> saved_tz;
};

TEST_F(KeptEditsOffer, NewerKeptEditsAreOfferedAfterTheLoadTones) {
  TestApp t;
  EXPECT_EQ(start(t, {}), std::nullopt);
  expect_offer(t);
  EXPECT_EQ(testing::tone_names(t.backend), (std::vector<std::string>{"alert", "done"}));
  EXPECT_EQ(t.backend.mode_changes(), (std::vector<VideoConfig>{{kColourTextMode, 25}}));
}

// A file of another size is asked about first; the offer comes after.
TEST_F(KeptEditsOffer, TheSizeQuestionComesFirst) {
  TestApp t;
  EXPECT_EQ(start(t, {}, false), std::nullopt);
  EXPECT_EQ(t.text(11, 1, 32), "Edit it as a saved party? (Y/N):");
  TestApp answered;
  EXPECT_EQ(start(answered, {Key::ch('y'), keys::enter}, false), std::nullopt);
  expect_offer(answered);
}

TEST_F(KeptEditsOffer, YesTakesTheKeptImageAsUnsavedChanges) {
  for (const std::vector<Key>& keys :
       {std::vector<Key>{Key::ch('Y'), keys::enter}, std::vector<Key>{Key::ch('y'), keys::tab},
        std::vector<Key>{Key::ch('t'), keys::enter, Key::ch('y'), keys::enter}}) {
    TestApp t;
    EXPECT_EQ(start(t, keys), std::nullopt);
    EXPECT_EQ(t.backend.keys_left(), 0u);
    EXPECT_TRUE(menu_shown(t));
    EXPECT_TRUE(image_is(t, kept));
    EXPECT_TRUE(t.party.changes_made);
    EXPECT_EQ(read_file("party.sav"), party);
    EXPECT_EQ(read_file("party.sav.save"), kept);
  }
}

TEST_F(KeptEditsOffer, NoBlankOrEscEditsTheFileAndLeavesTheKeptOne) {
  const std::pair<const char*, std::vector<Key>> answers[] = {
      {"Enter on the N", {keys::enter}},
      {"n", {Key::ch('n'), keys::enter}},
      {"a blank after Del", {keys::del, keys::enter}},
      {"Esc", {keys::esc}},
      {"Esc after a y", {Key::ch('y'), keys::esc}},
  };
  for (const auto& [what, keys_pressed] : answers) {
    SCOPED_TRACE(what);
    TestApp t;
    EXPECT_EQ(start(t, keys_pressed), std::nullopt);
    EXPECT_TRUE(menu_shown(t));
    EXPECT_TRUE(image_is(t, party));
    EXPECT_FALSE(t.party.changes_made);
    EXPECT_EQ(read_file("party.sav.save"), kept);
  }
}

TEST_F(KeptEditsOffer, AnyOtherLetterSoundsTheToneAndAsksAgain) {
  TestApp t;
  EXPECT_EQ(start(t, {Key::ch('t'), keys::enter}), std::nullopt);
  expect_offer(t);
  EXPECT_EQ(testing::tone_names(t.backend), (std::vector<std::string>{"alert", "done", "alert"}));
}

TEST_F(KeptEditsOffer, OlderOrNoneGoesStraightToTheMenu) {
  for (const time_t kept_time : {kPartyTime, kPartyTime - 600}) {
    set_time("party.sav.save", kept_time);
    TestApp t;
    EXPECT_EQ(start(t, {}), std::nullopt);
    EXPECT_TRUE(menu_shown(t));
    EXPECT_TRUE(image_is(t, party));
  }
  fs::remove("party.sav.save");
  TestApp t;
  EXPECT_EQ(start(t, {}), std::nullopt);
  EXPECT_TRUE(menu_shown(t));
}

// The save that lands writes the kept image before the party's own tail and
// removes the kept file; after "N" a save leaves it.
TEST_F(KeptEditsOffer, TheSaveThatLandsRemovesTheKeptFileTaken) {
  const std::vector<Key> quit_and_save = {keys::end, keys::enter, keys::enter};
  {
    TestApp t;
    std::vector<Key> keys = {Key::ch('y'), keys::enter};
    keys.insert(keys.end(), quit_and_save.begin(), quit_and_save.end());
    const std::optional<ProgramEnd> end = start(t, keys);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    Bytes expected(kept.begin(), kept.begin() + kPartyFileSize);
    expected.insert(expected.end(), party.begin() + kPartyFileSize, party.end());
    EXPECT_EQ(read_file("party.sav"), expected);
    EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav"}));
  }
  {
    write_file("party.sav", party);
    set_time("party.sav", kPartyTime);
    write_file("party.sav.save", kept);
    set_time("party.sav.save", kKeptTime);
    TestApp t;
    // "N", then an armour count changed and saved.
    std::vector<Key> keys = {keys::enter, keys::down, keys::enter, Key::ch('7'), keys::enter, keys::esc};
    keys.insert(keys.end(), quit_and_save.begin(), quit_and_save.end());
    const std::optional<ProgramEnd> end = start(t, keys);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->status, 0);
    EXPECT_NE(read_file("party.sav"), party);
    EXPECT_EQ(read_file("party.sav.save"), kept);
  }
}

// The save from the menu (F2) lands as well, and removes them too.
TEST_F(KeptEditsOffer, ASaveFromTheMenuRemovesThemToo) {
  TestApp t;
  EXPECT_EQ(start(t, {Key::ch('y'), keys::enter, Key::ext(scan_codes::kF1 + 1)}), std::nullopt);
  EXPECT_TRUE(menu_shown(t));
  EXPECT_EQ(t.text(16, 1, 16), "Saved party.sav.");
  Bytes expected(kept.begin(), kept.begin() + kPartyFileSize);
  expected.insert(expected.end(), party.begin() + kPartyFileSize, party.end());
  EXPECT_EQ(read_file("party.sav"), expected);
  EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav"}));
}

}  // namespace
}  // namespace varnethil
