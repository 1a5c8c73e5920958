// Reading party.sav at start: lengths, missing and unusable files, the
// case-insensitive fallback, and reads that come back short or interrupted.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "app/program_end.h"
#include "party/party_file.h"
#include "support/scratch_directory.h"
#include "support/test_app.h"
#include "support/tone_names.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::FaultyFileOps;
using testing::image_bytes;
using testing::TestApp;
using testing::tone_names;

using Tones = std::vector<std::string>;

// Ends with exit status 1, the open message and the path with its reason,
// with nothing loaded and only the alert tone sounded.
void expect_cannot_open(TestApp& t, App& app, const std::string& reason_line) {
  // The program's end arrives as an exception, so its status and both texts can be checked here.
  // ADD_FAILURE does not stop the function: the checks after the try run even when load_party
  // returns.
  try {
    load_party(app);
    ADD_FAILURE() << "load_party returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.out, "\nCannot open saved game file.\n");
    EXPECT_EQ(end.err, reason_line + "\n");
  }
  EXPECT_EQ(tone_names(t.backend), Tones{"alert"});
  EXPECT_EQ(image_bytes(t.party.image), Bytes(kPartyFileSize, 0));
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(t.row(row), std::string(kScreenColumns, ' '));
}

class LoadParty : public testing::ScratchDirectoryTest {};

TEST_F(LoadParty, ReadsTheFileWholeBetweenAlertAndDoneTones) {
  const Bytes file = make_party_file({});
  write_file("party.sav", file);
  TestApp t;
  load_party(t.app);
  EXPECT_EQ(image_bytes(t.party.image), file);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"}));
  EXPECT_EQ(t.app.party_file.path(), "party.sav");
}

TEST_F(LoadParty, ShortFilesZeroFillAndLongFilesAreCut) {
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, kShortPartyLength, kPartyFileSize - 1,
                                   kPartyFileSize, kPartyFileSize + 1, kLongPartyLength}) {
    SCOPED_TRACE(length);
    PartyOptions options;
    options.file_length = length;
    const Bytes file = make_party_file(options);
    write_file("party.sav", file);
    // What the file has, up to an image's size, then zeros: a 1-byte file gives that byte and
    // kPartyFileSize - 1 zeros, and one of kPartyFileSize + 1 loses its last byte. An empty file
    // is no error and gives all zeros.
    Bytes expected(file.begin(), file.begin() + static_cast<long>(std::min(length, kPartyFileSize)));
    expected.resize(kPartyFileSize, 0);

    TestApp t;
    load_party(t.app);
    EXPECT_EQ(image_bytes(t.party.image), expected);
    EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"}));
  }
}

TEST_F(LoadParty, InterruptedAndOneByteReadsStillFillTheImage) {
  const Bytes file = make_party_file({});
  write_file("party.sav", file);
  TestApp t;
  FaultyFileOps files;
  files.trickle = true;
  // This app draws on t's screen and fills t's party, so the checks can go on reading t although
  // the file calls are the faulty ones.
  App app{t.screen, t.party, files};
  load_party(app);
  EXPECT_EQ(image_bytes(t.party.image), file);
}

TEST_F(LoadParty, MissingFileEndsTheProgramBeforeTheScreenChanges) {
  TestApp t;
  expect_cannot_open(t, t.app, "varnethil: party.sav: No such file or directory");
}

TEST_F(LoadParty, AFileThatCannotBeOpenedOrReadIsRefused) {
  write_file("party.sav", make_party_file({}));
  // The file itself is present and good. A failed open and a read that fails after a good open
  // must look the same from outside, with the image left at zero in both.
  for (const auto step : {FaultyFileOps::Step::kOpenForRead, FaultyFileOps::Step::kRead}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestApp t;
    FaultyFileOps files;
    files.fail_at = step;
    App app{t.screen, t.party, files};
    expect_cannot_open(t, app, "varnethil: party.sav: Input/output error");
  }
}

// A FIFO would block an ordinary open until a writer came; the alarm turns
// such a hang into a failed test.
TEST_F(LoadParty, DirectoriesFifosAndDevicesAreRefusedWithoutBlocking) {
  struct Case {
    const char* what;
    void (*make)();
    const char* reason;
  };
  // The device is reached through a link, so the refusal judges what the link leads to. Reading
  // /dev/zero would yield zeros, the same as an untouched image, so it is the message that tells
  // the two apart.
  const Case cases[] = {
      {"directory", [] { ASSERT_EQ(::mkdir("party.sav", 0755), 0); }, "Is a directory"},
      {"fifo", [] { ASSERT_EQ(::mkfifo("party.sav", 0644), 0); }, "not a regular file"},
      {"device", [] { ASSERT_EQ(::symlink("/dev/zero", "party.sav"), 0); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // mkdir, mkfifo and symlink fail when the name exists, so each round ends with both rmdir and
    // unlink: the one that does not fit the entry simply fails.
    c.make();
    ::alarm(20);
    TestApp t;
    expect_cannot_open(t, t.app, std::string("varnethil: party.sav: ") + c.reason);
    ::alarm(0);
    ::rmdir("party.sav");
    ::unlink("party.sav");
  }
}

TEST_F(LoadParty, ANameDifferingOnlyInCaseStandsInAndIsSavedBackUnderItsOwnName) {
  struct Case {
    std::vector<const char*> present;
    const char* chosen;
  };
  // Capitals sort before small letters in byte order (A is 0x41, a is 0x61), so of the three names
  // PARTY.SAV comes first, then Party.Sav, then party.SAV. The last of these is written first, so
  // the order of making does not decide.
  const Case cases[] = {
      {{"PARTY.SAV"}, "PARTY.SAV"},
      {{"Party.Sav"}, "Party.Sav"},
      {{"party.SAV", "PARTY.SAV", "Party.Sav"}, "PARTY.SAV"},  // the first in byte order
      {{"PARTY.SAV", "party.sav"}, "party.sav"},               // the exact name comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    for (const std::string& name : names_in()) ::unlink(name.c_str());
    // Its size numbers the files 0, 1, 2 as they are written; afterwards it is the full listing
    // the save has to leave behind.
    std::set<std::string> expected_names;
    for (const char* name : c.present) {
      PartyOptions options;
      options.player = static_cast<int>(expected_names.size());  // tells the files apart
      options.outside_tables = true;
      write_file(name, make_party_file(options));
      expected_names.insert(name);
    }
    const Bytes chosen_before = read_file(c.chosen);

    TestApp t;
    load_party(t.app);
    EXPECT_EQ(image_bytes(t.party.image), chosen_before);
    EXPECT_EQ(t.app.party_file.path(), c.chosen);

    t.party.image.gold.set(77);
    save_party(t.app);
    EXPECT_EQ(names_in(), expected_names);  // no party.sav made beside it
    EXPECT_EQ(read_file(c.chosen), image_bytes(t.party.image));
  }
}

TEST_F(LoadParty, OtherNamesAreNotTakenForTheFile) {
  // Two names carry something in front, one something behind, and one lacks its last letter: the
  // whole name has to match, with case alone left free.
  for (const char* name : {"party.sav.bak", "PARTY.SA", "xparty.sav", ".party.sav"})
    write_file(name, make_party_file({}));
  TestApp t;
  expect_cannot_open(t, t.app, "varnethil: party.sav: No such file or directory");
}

// The command line's operand: the file itself under any name, or a
// directory where the same case rule applies. The name found is the one
// saved back, and no other file is written.
TEST_F(LoadParty, TheNamedFileOrDirectoryIsReadAndSavedBack) {
  struct Case {
    const char* what;
    std::vector<const char*> directories;
    std::vector<const char*> files;
    const char* path;
    const char* chosen;
  };
  // Several cases put a second party.sav in the current directory as a decoy, to be neither loaded
  // nor written. A path to a file is kept as given, ./ included, while the directory . gives plain
  // party.sav.
  const Case cases[] = {
      {"file under another name", {"saves"}, {"saves/game1.dat", "party.sav"}, "saves/game1.dat", "saves/game1.dat"},
      {"file given as ./name", {}, {"other.sav", "party.sav"}, "./other.sav", "./other.sav"},
      {"directory", {"saves"}, {"saves/party.sav", "party.sav"}, "saves", "saves/party.sav"},
      {"directory with a slash", {"saves"}, {"saves/party.sav"}, "saves/", "saves/party.sav"},
      {"directory, case variant", {"saves"}, {"saves/PARTY.SAV", "party.sav"}, "saves", "saves/PARTY.SAV"},
      {"directory, exact name first", {"saves"}, {"saves/Party.sav", "saves/party.sav"}, "saves", "saves/party.sav"},
      {"nested directory", {"a", "a/b"}, {"a/b/party.sav"}, "a/b", "a/b/party.sav"},
      {"the current directory", {}, {"party.sav"}, ".", "party.sav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* directory : c.directories) ASSERT_EQ(::mkdir(directory, 0755), 0);
    // A file's number is its index in c.files; the check after the save rebuilds the untouched
    // files from that index, so the two loops must count alike.
    int player = 0;
    for (const char* name : c.files) {
      PartyOptions options;
      options.player = player++;  // tells the files apart
      write_file(name, make_party_file(options));
    }
    TestApp t;
    t.app.party_path = c.path;
    load_party(t.app);
    EXPECT_EQ(image_bytes(t.party.image), read_file(c.chosen));
    EXPECT_EQ(t.app.party_file.path(), c.chosen);

    t.party.image.gold.set(77);
    save_party(t.app);
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      const std::string name = c.files[i];
      // The list has other.sav where the chosen path is ./other.sav, so both spellings are tried;
      // otherwise the saved file would be checked as one that must not change.
      if (name == c.chosen || "./" + name == c.chosen) {
        EXPECT_EQ(read_file(name), image_bytes(t.party.image)) << name;
      } else {
        PartyOptions options;
        options.player = static_cast<int>(i);
        EXPECT_EQ(read_file(name), make_party_file(options)) << name << " was written";
      }
    }
    // The subdirectories go too, or the next round's mkdir of saves would fail. The pattern spares
    // the scratch directory itself, which is the current directory.
    ASSERT_EQ(std::system(("rm -rf " + path() + "/*").c_str()), 0);
  }
}

TEST_F(LoadParty, ANamedPathThatCannotBeReadSaysWhichAndWhy) {
  struct Case {
    const char* what;
    void (*make)();
    const char* path;
    const char* reason_line;
  };
  // The message names the path that was tried: the operand as given, or party.sav inside it when
  // the operand is a directory.
  const Case cases[] = {
      {"missing file", [] {}, "nothere.sav", "varnethil: nothere.sav: No such file or directory"},
      {"missing directory", [] {}, "nothere/party.sav", "varnethil: nothere/party.sav: No such file or directory"},
      {"directory without the file", [] { ASSERT_EQ(::mkdir("saves", 0755), 0); }, "saves",
       "varnethil: saves/party.sav: No such file or directory"},
      {"directory whose party.sav is one too",
       [] {
         // The operand is entered as a directory, but the rule is not applied a second time: the
         // party.sav inside is refused, not searched.
         ASSERT_EQ(::mkdir("saves", 0755), 0);
         ASSERT_EQ(::mkdir("saves/party.sav", 0755), 0);
       },
       "saves", "varnethil: saves/party.sav: Is a directory"},
      {"fifo", [] { ASSERT_EQ(::mkfifo("pipe", 0644), 0); }, "pipe", "varnethil: pipe: not a regular file"},
      {"a file as a directory", [] { write_file("plain", make_party_file({})); }, "plain/party.sav",
       "varnethil: plain/party.sav: Not a directory"},
      {"an option-like name", [] {}, "-odd-name.sav", "varnethil: -odd-name.sav: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The set-up runs before the alarm is started, and the alarm is cancelled after the check, so
    // each round has its own 20 seconds.
    c.make();
    ::alarm(20);
    TestApp t;
    t.app.party_path = c.path;
    expect_cannot_open(t, t.app, c.reason_line);
    ::alarm(0);
    ASSERT_EQ(std::system(("rm -rf " + path() + "/*").c_str()), 0);
  }
}

}  // namespace
}  // namespace varnethil
