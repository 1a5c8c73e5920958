// The save as the screens make it: the question when the file changed since
// it was read, the failure screen that goes back to the menu with the edits
// kept, and what is said on stderr once the terminal is back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "app/program_end.h"
#include "menu/quit_and_save.h"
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

class SaveScreens : public SaveFixture {
 protected:
  // A loaded party with one edit, the load's tones forgotten.
  void load(TestApp& t, const std::string& path = "party.sav") {
    t.app.party_path = path;
    load_and_edit(t.app);
    t.backend.clear_records();
  }
  // quit_and_save with the answer "Y" given by Enter; how the program
  // ended, or nothing when it came back to the menu or waits for a key.
  static std::optional<ProgramEnd> quit_ending(TestApp& t) {
    return TestApp::ending_of([&] { quit_and_save(t.app); });
  }
  // Its exit status.
  static std::optional<int> quit(TestApp& t) {
    const std::optional<ProgramEnd> end = quit_ending(t);
    return end ? std::optional<int>(end->status) : std::nullopt;
  }
  static void rewrite_in_place() {
    const int fd = ::open("party.sav", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "\x77", 1, 0x150), 1);
    ::close(fd);
  }
  static void expect_overwrite_question(const TestApp& t) {
    EXPECT_EQ(t.text(13, 1, 40), "The file has changed since it was read! ");
    EXPECT_TRUE(t.colours(13, 1, 39, 14, 1));
    EXPECT_EQ(t.text(14, 1, 20), "Overwrite it? (Y/N):");
    EXPECT_TRUE(t.colours(14, 1, 20, 14, 1));
    EXPECT_EQ(t.text(14, 21, 1), "N");
    EXPECT_TRUE(t.colours(14, 21, 1, 14, 6));
  }
};

TEST_F(SaveScreens, AChangedFileIsAskedAboutBeforeAnyTone) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  load(t);
  rewrite_in_place();
  t.backend.press(keys::enter);  // "Y" to the save question
  EXPECT_EQ(quit(t), std::nullopt) << "waits at the second question";
  expect_overwrite_question(t);
  EXPECT_EQ(t.screen.model().row(), 14);
  EXPECT_EQ(t.screen.model().column(), 21);
  EXPECT_TRUE(t.backend.tones().empty());
}

// Esc, "N", a blank or any other answer: back to the menu, nothing
// written, the edits kept. "Y" in either case writes, with both tones.
TEST_F(SaveScreens, OnlyYToTheOverwriteQuestionWrites) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    bool writes;
  };
  const Case cases[] = {
      {"Enter on the N shown", {keys::enter}, false},         {"Esc", {Key::ch('y'), keys::esc}, false},
      {"another letter", {Key::ch('x'), keys::enter}, false}, {"y and Enter", {Key::ch('y'), keys::enter}, true},
      {"Y and Tab", {Key::ch('Y'), keys::tab}, true},         {"y and Down", {Key::ch('y'), keys::down}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("party.sav", make_party_file({}));
    TestApp t;
    load(t);
    rewrite_in_place();
    const Bytes changed = read_file("party.sav");
    t.backend.press(keys::enter);
    for (const Key& key : c.keys) t.backend.press(key);
    if (c.writes) {
      EXPECT_EQ(quit(t), 0);
      EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
      EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"}));
    } else {
      EXPECT_EQ(quit(t), std::nullopt);
      EXPECT_EQ(t.backend.keys_left(), 0u);
      EXPECT_EQ(read_file("party.sav"), changed);
      EXPECT_TRUE(t.party.changes_made);
      EXPECT_TRUE(t.backend.tones().empty());
      EXPECT_TRUE(t.backend.mode_changes().empty());
    }
  }
}

// A slow disk: each read moves the headless clock on. What the screen
// showed is taken when the new file is flushed, once the tail is copied.
class SlowFileOps : public PosixFileOps {
 public:
  SlowFileOps(HeadlessBackend& backend, std::int32_t ms_per_read) : backend_(backend), ms_per_read_(ms_per_read) {}
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override {
    backend_.advance_clock(ms_per_read_);
    return PosixFileOps::pread(fd, buffer, size, offset);
  }
  int fsync(int fd) override {
    if (!shown_while_saving) shown_while_saving = backend_.last_frame();
    return PosixFileOps::fsync(fd);
  }
  std::optional<ScreenModel> shown_while_saving;

 private:
  HeadlessBackend& backend_;
  std::int32_t ms_per_read_;
};

// A save of a long tail that takes more than half a second says so on row
// 13, rows 13-24 blanked first; a quick one shows nothing new.
TEST_F(SaveScreens, ALongSaveSaysSaving) {
  PartyOptions options;
  options.file_length = kPartyFileSize + (1 << 20);
  write_file("party.sav", make_party_file(options));
  for (const std::int32_t ms_per_read : {0, 100}) {
    SCOPED_TRACE(ms_per_read);
    TestApp t;
    SlowFileOps files(t.backend, ms_per_read);
    App app{t.screen, t.party, files};
    app.party_path = "party.sav";
    load_and_edit(app);
    t.backend.press(keys::enter);
    try {
      quit_and_save(app);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
    }
    ASSERT_TRUE(files.shown_while_saving.has_value());
    const ScreenModel& shown = *files.shown_while_saving;
    const std::string blank(kScreenColumns, ' ');
    if (ms_per_read == 0) {
      EXPECT_EQ(std::string(shown.row_text(13).data()), blank);
      continue;
    }
    EXPECT_EQ(std::string(shown.row_text(13).data()), "Saving..." + std::string(kScreenColumns - 9, ' '));
    EXPECT_EQ(shown.cell(13, 1).foreground, 14);
    EXPECT_EQ(shown.cell(13, 1).background, 1);
    for (int row = 14; row <= 24; ++row) EXPECT_EQ(std::string(shown.row_text(row).data()), blank) << row;
    EXPECT_EQ(std::string(shown.row_text(11).data()).substr(0, 32), "Do you wish to save them? (Y/N):");
  }
}

// Rewrites party.sav in place while the save flushes its new file: a
// change that only the comparison at the last moment can see.
class RewritingFileOps : public PosixFileOps {
 public:
  bool armed = false;
  int fsync(int fd) override {
    if (armed) {
      armed = false;
      const int file = ::open("party.sav", O_WRONLY);
      if (file >= 0) {
        if (::pwrite(file, "\x33", 1, 0x150) != 1) std::abort();
        ::close(file);
      }
    }
    return PosixFileOps::fsync(fd);
  }
};

// A change made after the comparison before the tone, while the new file
// is written, is found at the last moment and asked about; "Y" then writes.
TEST_F(SaveScreens, AChangeDuringTheWriteIsAskedAboutToo) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  RewritingFileOps files;
  App app{t.screen, t.party, files};
  app.party_path = "party.sav";
  load_and_edit(app);
  t.backend.clear_records();
  files.armed = true;
  t.backend.press(keys::enter).press(Key::ch('y')).press(keys::enter);
  std::optional<int> status;
  try {
    quit_and_save(app);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(t.backend.keys_left(), 0u) << "the y and Enter answered the overwrite question";
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "alert", "done"}));
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
}

// A touch, or a second editor that saved the same bytes, asks nothing.
TEST_F(SaveScreens, SameBytesAskNothing) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  load(t);
  ::utimensat(AT_FDCWD, "party.sav", nullptr, 0);
  write_file("copy", read_file("party.sav"));
  ASSERT_EQ(::rename("copy", "party.sav"), 0);
  t.backend.press(keys::enter);
  EXPECT_EQ(quit(t), 0);
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
}

// A save that fails keeps the screen: rows 13-24 cleared for the message,
// the reason and the name, one key read (both bytes of an extended one),
// keys typed ahead dropped, back to the menu with the edits kept, and
// nothing printed.
TEST_F(SaveScreens, AFailedSaveShowsWhyAndGoesBackOnAKey) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  load(t);
  ASSERT_EQ(::unlink("party.sav"), 0);
  ASSERT_EQ(::mkfifo("party.sav", 0644), 0);
  t.backend.press(keys::enter).press(keys::f12).press_ahead(Key::ch('y')).press_ahead(keys::enter);
  EXPECT_EQ(quit(t), std::nullopt);
  EXPECT_EQ(t.backend.keys_left(), 0u) << "keys typed ahead are dropped";
  const ScreenModel& shown = *t.backend.last_frame();
  auto row_of = [&](int row) {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column)
      text.push_back(static_cast<char>(shown.cell(row, column).code));
    return text;
  };
  auto padded = [](std::string text) {
    text.resize(kScreenColumns, ' ');
    return text;
  };
  EXPECT_EQ(row_of(13), padded("Cannot create saved game file."));
  EXPECT_EQ(row_of(14), padded("not a regular file"));
  EXPECT_EQ(row_of(15), padded("party.sav"));
  EXPECT_EQ(row_of(16), padded(""));
  EXPECT_EQ(row_of(17), padded("Hit any key to go back to the menu."));
  for (int row = 18; row <= 24; ++row) EXPECT_EQ(row_of(row), padded("")) << row;
  for (int row = 13; row <= 24; ++row)
    for (int column = 1; column <= kScreenColumns; ++column) {
      EXPECT_EQ(shown.cell(row, column).foreground, 14) << row << "," << column;
      EXPECT_EQ(shown.cell(row, column).background, 1) << row << "," << column;
    }
  EXPECT_EQ(tone_names(t.backend), Tones{"alert"});
  EXPECT_TRUE(t.party.changes_made);

  // The cause fixed, the next save lands.
  ASSERT_EQ(::unlink("party.sav"), 0);
  write_file("party.sav", make_party_file({}));
  t.backend.press(keys::enter);
  EXPECT_EQ(quit(t), 0);
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
}

// No byte of a name reaches the screen raw, and a long reason or name is
// cut at 80 columns.
TEST_F(SaveScreens, TheFailureScreenQuotesTheNameAndCutsItAt80Columns) {
  const std::string name = "\x1b]2;owned\x07\x1b[2J\nparty.sav";
  write_file(name, make_party_file({}));
  const std::string long_name(120, 'l');
  write_file(long_name, make_party_file({}));
  for (const auto& [file, shown] : {std::pair{name, std::string("$'\\e]2;owned\\x07\\e[2J\\nparty.sav'")},
                                    std::pair{long_name, std::string(80, 'l')}}) {
    SCOPED_TRACE(shown);
    TestApp t;
    load(t, file);
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
    t.backend.press(keys::enter).press(Key::ch('x'));
    EXPECT_EQ(quit(t), std::nullopt);
    EXPECT_EQ(t.text(15, 1, 80), shown + std::string(80 - shown.size(), ' '));
    ASSERT_EQ(::rmdir(file.c_str()), 0);
  }
}

// After a save that landed, once the terminal is back: the other names of
// a hard-linked file, and a doubt that the save lasts a crash.
TEST_F(SaveScreens, WhatALandedSaveLeavesToSayComesAfterTheTerminal) {
  write_file("party.sav", make_party_file({}));
  ASSERT_EQ(::link("party.sav", "other.sav"), 0);
  TestApp t;
  load(t);
  t.backend.press(keys::enter);
  const std::optional<ProgramEnd> end = quit_ending(t);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, 0);
  EXPECT_EQ(end->err, "varnethil: party.sav had 2 links; the other names still hold the old party\n");
  EXPECT_EQ(end->out, "");
}

}  // namespace
}  // namespace varnethil
