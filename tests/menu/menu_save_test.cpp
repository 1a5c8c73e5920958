// F2 or Ctrl-S at the menu: the save Quit & Save makes, without leaving. The
// line under the entries says what happened until the next key, a question
// or the failure takes a screen of its own, and a landed save leaves nothing
// for Quit & Save to ask about.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program_end.h"
#include "menu/main_menu.h"
#include "support/save_fixture.h"
#include "support/tone_names.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::image_bytes;
using testing::SaveFixture;
using testing::TestApp;
using testing::tone_names;
using Tones = std::vector<std::string>;

const Key kF2 = Key::ext(scan_codes::kF1 + 1);
const Key kCtrlS = Key::ch('\x13');

// Keeps the frame shown when the save flushes its new file: what the user
// sees while it runs.
class WatchedFileOps : public PosixFileOps {
 public:
  const HeadlessBackend* backend = nullptr;
  std::optional<ScreenModel> shown_at_flush;
  int fsync(int fd) override {
    if (backend && backend->last_frame() && !shown_at_flush) shown_at_flush = backend->last_frame();
    return PosixFileOps::fsync(fd);
  }
};

class MenuSave : public SaveFixture {
 protected:
  // A loaded party with one edit, the load's tones forgotten.
  static void load(App& app, HeadlessBackend& backend, const std::string& name = "party.sav") {
    write_file(name, make_party_file({}));
    app.party_path = name;
    load_and_edit(app);
    backend.clear_records();
  }
  static void load(TestApp& t, const std::string& name = "party.sav") { load(t.app, t.backend, name); }
  // The menu with the keys pressed; how the program ended, or nothing when
  // it waits for a key.
  static std::optional<ProgramEnd> run_menu(App& app) {
    return TestApp::ending_of([&] { main_menu(app); });
  }
  static std::string padded(std::string text) {
    text.resize(kScreenColumns, ' ');
    return text;
  }
  static std::string row_of(const ScreenModel& model, int row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column)
      text.push_back(static_cast<char>(model.cell(row, column).code));
    return text;
  }
  // The menu shown with the highlight on `entry` and `message` under it.
  static void expect_menu(const TestApp& t, int entry, const std::string& message) {
    for (int i = 0; i < static_cast<int>(menu_entries.size()); ++i) {
      const int length = static_cast<int>(std::strlen(menu_entries[i].text));
      EXPECT_EQ(t.text(7 + i, 40 - length / 2, length), menu_entries[i].text);
      EXPECT_TRUE(t.colours(7 + i, 40 - length / 2, length, 14, i == entry ? 6 : 1)) << "entry " << i;
    }
    EXPECT_NE(t.text(2, 29, 21).find("Varnethil Editor!"), std::string::npos) << "header drawn";
    EXPECT_EQ(t.row(15), padded(""));
    EXPECT_EQ(t.row(16), padded(message));
    EXPECT_TRUE(t.colours(16, 1, kScreenColumns, 14, 1));
    EXPECT_EQ(t.row(17), padded(""));
    EXPECT_EQ(t.row(23), padded("Use arrow keys to scroll through menu"));
    EXPECT_EQ(t.row(24), padded("Hit ENTER to select"));
    EXPECT_FALSE(t.screen.model().cursor_visible());
  }
  // Rows 5-12 as draw_header leaves them: the menu is not under the screen.
  static void expect_cleared_below_the_header(const TestApp& t) {
    for (int row = 5; row <= 12; ++row) EXPECT_EQ(t.row(row), padded("")) << row;
    EXPECT_NE(t.text(2, 29, 21).find("Varnethil Editor!"), std::string::npos) << "header drawn";
  }
  static void rewrite_in_place() {
    const int fd = ::open("party.sav", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "\x77", 1, 0x150), 1);
    ::close(fd);
  }
};

TEST_F(MenuSave, F2OrCtrlSSavesAtOnceAndStaysWithTheHighlightKept) {
  for (const Key& save_key : {kF2, kCtrlS}) {
    SCOPED_TRACE(save_key.code);
    TestApp t;
    load(t);
    t.backend.press(keys::down).press(keys::down).press(save_key);
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    EXPECT_EQ(t.backend.keys_left(), 0u);
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(t.party.image.gold.get(), 1234);
    EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"}));
    EXPECT_FALSE(t.party.changes_made);
    expect_menu(t, 2, "Saved party.sav.");
  }
}

TEST_F(MenuSave, SavingShowsWhileTheSaveRuns) {
  TestApp t;
  WatchedFileOps files;
  files.backend = &t.backend;
  App app{t.screen, t.party, files};
  load(app, t.backend);
  t.backend.press(keys::down).press(kF2);
  EXPECT_EQ(run_menu(app), std::nullopt);
  ASSERT_TRUE(files.shown_at_flush.has_value());
  EXPECT_EQ(row_of(*files.shown_at_flush, 16), padded("Saving..."));
  EXPECT_EQ(row_of(*files.shown_at_flush, 8).substr(34, 11), "Edit Armour");
  EXPECT_EQ(files.shown_at_flush->cell(8, 35).background, 6) << "the highlight kept";
  EXPECT_EQ(t.row(16), padded("Saved party.sav."));
}

// The next key takes the line away and does what it always does there.
TEST_F(MenuSave, TheNextKeyBlanksTheLineAndIsHandledAsEver) {
  struct Case {
    const char* what;
    Key key;
    int highlight;
    Tones tones;
  };
  const Case cases[] = {
      {"Down", keys::down, 1, {"alert", "done"}},
      {"a letter", Key::ch('x'), 0, {"alert", "done"}},
      {"PgUp", keys::page_up, 0, {"alert", "done", "alert"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    load(t);
    t.backend.press(kF2).press(c.key);
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    expect_menu(t, c.highlight, "");
    EXPECT_EQ(tone_names(t.backend), c.tones);
  }
}

TEST_F(MenuSave, WithNothingChangedItSaysSoAndWritesNothing) {
  write_file("party.sav", make_party_file({}));
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, "party.sav", old, 0), 0);
  TestApp t;
  load_party(t.app);
  t.backend.clear_records();
  t.backend.press(kCtrlS);
  EXPECT_EQ(run_menu(t.app), std::nullopt);
  expect_menu(t, 0, "No changes to save.");
  EXPECT_TRUE(t.backend.tones().empty());
  struct stat info {};
  ASSERT_EQ(::stat("party.sav", &info), 0);
  EXPECT_EQ(info.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav"}));
}

// Saved from the menu, the party has nothing left to save: Quit & Save asks
// nothing and writes nothing more, and says what the save left to say.
TEST_F(MenuSave, AfterASaveQuitAndSaveAsksNothingAndTheNotesComeAtTheEnd) {
  write_file("party.sav", make_party_file({}));
  ASSERT_EQ(::link("party.sav", "other.sav"), 0);
  TestApp t;
  t.app.party_path = "party.sav";
  load_and_edit(t.app);
  t.backend.clear_records();
  t.backend.press(kF2).press(keys::end).press(keys::enter);
  const std::optional<ProgramEnd> end = run_menu(t.app);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(end->err, "varnethil: party.sav had 2 links; the other names still hold the old party\n");
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"})) << "one save";
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
}

TEST_F(MenuSave, TheOverwriteQuestionTakesAScreenOfItsOwn) {
  {
    TestApp t;
    load(t);
    rewrite_in_place();
    t.backend.press(keys::up).press(kF2);
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    expect_cleared_below_the_header(t);
    EXPECT_EQ(t.text(13, 1, 39), "The file has changed since it was read!");
    EXPECT_EQ(t.text(14, 1, 21), "Overwrite it? (Y/N):N");
    EXPECT_TRUE(t.screen.model().cursor_visible());
    EXPECT_TRUE(t.backend.tones().empty());
  }
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "Y" : "N");
    TestApp t;
    load(t);
    rewrite_in_place();
    const Bytes changed = read_file("party.sav");
    t.backend.press(keys::up).press(kF2);
    if (overwrite) t.backend.press(Key::ch('y'));
    t.backend.press(keys::enter);
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    EXPECT_EQ(t.backend.keys_left(), 0u);
    expect_menu(t, 7, overwrite ? "Saved party.sav." : "");
    EXPECT_EQ(t.party.changes_made, !overwrite);
    EXPECT_EQ(read_file("party.sav"), overwrite ? image_bytes(t.party.image) : changed);
  }
}

TEST_F(MenuSave, TheFailureScreenTakesAScreenOfItsOwnAndTheChangesStay) {
  for (const bool key_pressed : {false, true}) {
    SCOPED_TRACE(key_pressed ? "after a key" : "the failure");
    TestApp t;
    load(t);
    ASSERT_EQ(::unlink("party.sav"), 0);
    ASSERT_EQ(::mkfifo("party.sav", 0644), 0);
    t.backend.press(keys::down).press(kCtrlS);
    if (key_pressed) t.backend.press(Key::ch('x'));
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    if (key_pressed) {
      expect_menu(t, 1, "");
    } else {
      expect_cleared_below_the_header(t);
      EXPECT_EQ(t.row(13), padded("Cannot create saved game file."));
      EXPECT_EQ(t.row(17), padded("Hit any key to go back to the menu."));
    }
    EXPECT_EQ(tone_names(t.backend), Tones{"alert"});
    EXPECT_TRUE(t.party.changes_made);
    ASSERT_EQ(::unlink("party.sav"), 0);
  }
}

// The name as every name is shown on the screen, the line cut at the edge.
TEST_F(MenuSave, TheSavedLineQuotesTheNameAndIsCut) {
  {
    TestApp t;
    load(t, "a\x1b]2;x\x07.sav");
    t.backend.press(kF2);
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    expect_menu(t, 0, "Saved $'a\\e]2;x\\x07.sav'.");
  }
  {
    TestApp t;
    const std::string name(90, 'n');
    load(t, name);
    t.backend.press(kF2);
    EXPECT_EQ(run_menu(t.app), std::nullopt);
    expect_menu(t, 0, ("Saved " + name).substr(0, kScreenColumns));
  }
}

}  // namespace
}  // namespace varnethil
