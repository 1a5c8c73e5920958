// Reading party.sav at start: lengths, missing and unusable files, the
// case-insensitive fallback, and reads that come back short or interrupted.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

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

// Ends with exit status 1 and the open message, having given the terminal
// back, with nothing loaded and only the alert tone sounded.
void expect_cannot_open(TestApp& t, App& app) {
  try {
    load_party(app.screen, app.party, app.files, app.party_file_name);
    ADD_FAILURE() << "load_party returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(t.backend.stdout_text(), "\nCannot open saved game file.\n");
  EXPECT_TRUE(t.backend.released());
  EXPECT_EQ(tone_names(t.backend), Tones{"alert"});
  EXPECT_EQ(image_bytes(t.party.image), Bytes(kPartyFileSize, 0));
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(t.row(row), std::string(kScreenColumns, ' '));
}

class LoadParty : public testing::ScratchDirectoryTest {};

TEST_F(LoadParty, ReadsTheFileWholeBetweenAlertAndDoneTones) {
  const Bytes file = make_party_file({});
  write_file("party.sav", file);
  TestApp t;
  load_party(t.app.screen, t.app.party, t.app.files, t.app.party_file_name);
  EXPECT_EQ(image_bytes(t.party.image), file);
  EXPECT_FALSE(t.party.changes_made);
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"}));
  EXPECT_EQ(t.backend.stdout_text(), "");
  EXPECT_EQ(t.app.party_file_name, "party.sav");
}

TEST_F(LoadParty, ShortFilesZeroFillAndLongFilesAreCut) {
  for (const std::size_t length : {std::size_t{0}, std::size_t{1}, kShortPartyLength, kPartyFileSize - 1,
                                   kPartyFileSize, kPartyFileSize + 1, kLongPartyLength}) {
    SCOPED_TRACE(length);
    PartyOptions options;
    options.file_length = length;
    const Bytes file = make_party_file(options);
    write_file("party.sav", file);
    Bytes expected(file.begin(), file.begin() + static_cast<long>(std::min(length, kPartyFileSize)));
    expected.resize(kPartyFileSize, 0);

    TestApp t;
    load_party(t.app.screen, t.app.party, t.app.files, t.app.party_file_name);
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
  App app{t.screen, t.party, files};
  load_party(app.screen, app.party, app.files, app.party_file_name);
  EXPECT_EQ(image_bytes(t.party.image), file);
}

TEST_F(LoadParty, MissingFileEndsTheProgramBeforeTheScreenChanges) {
  TestApp t;
  expect_cannot_open(t, t.app);
}

TEST_F(LoadParty, AFileThatCannotBeOpenedOrReadIsRefused) {
  write_file("party.sav", make_party_file({}));
  for (const auto step : {FaultyFileOps::Step::kOpenForRead, FaultyFileOps::Step::kRead}) {
    SCOPED_TRACE(static_cast<int>(step));
    TestApp t;
    FaultyFileOps files;
    files.fail_at = step;
    App app{t.screen, t.party, files};
    expect_cannot_open(t, app);
  }
}

// A FIFO would block an ordinary open until a writer came; the alarm turns
// such a hang into a failed test.
TEST_F(LoadParty, DirectoriesFifosAndDevicesAreRefusedWithoutBlocking) {
  struct Case {
    const char* what;
    void (*make)();
  };
  const Case cases[] = {
      {"directory", [] { ASSERT_EQ(::mkdir("party.sav", 0755), 0); }},
      {"fifo", [] { ASSERT_EQ(::mkfifo("party.sav", 0644), 0); }},
      {"device", [] { ASSERT_EQ(::symlink("/dev/zero", "party.sav"), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    ::alarm(20);
    TestApp t;
    expect_cannot_open(t, t.app);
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
  const Case cases[] = {
      {{"PARTY.SAV"}, "PARTY.SAV"},
      {{"Party.Sav"}, "Party.Sav"},
      {{"party.SAV", "PARTY.SAV", "Party.Sav"}, "PARTY.SAV"},  // the first in byte order
      {{"PARTY.SAV", "party.sav"}, "party.sav"},                // the exact name comes first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    for (const std::string& name : names_in()) ::unlink(name.c_str());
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
    load_party(t.app.screen, t.app.party, t.app.files, t.app.party_file_name);
    EXPECT_EQ(image_bytes(t.party.image), chosen_before);
    EXPECT_EQ(t.app.party_file_name, c.chosen);

    t.party.image.gold.set(77);
    save_party(t.app.screen, t.app.party, t.app.files, t.app.party_file_name);
    EXPECT_EQ(names_in(), expected_names);  // no party.sav made beside it
    EXPECT_EQ(read_file(c.chosen), image_bytes(t.party.image));
  }
}

TEST_F(LoadParty, OtherNamesAreNotTakenForTheFile) {
  for (const char* name : {"party.sav.bak", "PARTY.SA", "xparty.sav", ".party.sav"})
    write_file(name, make_party_file({}));
  TestApp t;
  expect_cannot_open(t, t.app);
}

}  // namespace
}  // namespace varnethil
