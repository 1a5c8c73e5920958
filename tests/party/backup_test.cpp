// Backups of the file a save displaces, as the GNU tools make them: every
// control, the suffix, the exchange and the plain rename, and file systems
// that refuse links.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "party/backup_file.h"
#include "party/party_file.h"
#include "support/save_fixture.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::expect_saved;
using testing::FaultyFileOps;
using testing::image_bytes;
using testing::SaveFixture;
using testing::TestApp;

// How the file system lets the displaced file be kept.
enum class Way {
  kExchange,  // renameat2(RENAME_EXCHANGE), the displaced file renamed
  kRename,    // no exchange: a link to the backup name, then the rename
  kNoLinks,   // no exchange and no links (FAT): a copy
};

struct BackupCase {
  const char* what;
  BackupPolicy policy;
  std::vector<std::string> present;  // backup names there before, holding {9}
  std::string backup;                // the name the old file is kept under; "" for none
};

const BackupCase kCases[] = {
    {"none", {BackupControl::kNone, "~"}, {}, ""},
    {"simple", {BackupControl::kSimple, "~"}, {}, "party.sav~"},
    {"simple over an older backup", {BackupControl::kSimple, "~"}, {"party.sav~"}, "party.sav~"},
    {"simple with its own suffix", {BackupControl::kSimple, ".bak"}, {}, "party.sav.bak"},
    {"existing, none numbered yet", {BackupControl::kExisting, "~"}, {"party.sav~"}, "party.sav~"},
    {"existing, numbered there", {BackupControl::kExisting, "~"}, {"party.sav.~2~"}, "party.sav.~3~"},
    {"numbered, the first", {BackupControl::kNumbered, "~"}, {}, "party.sav.~1~"},
    {"numbered, after the highest",
     {BackupControl::kNumbered, "~"},
     {"party.sav.~1~", "party.sav.~7~"},
     "party.sav.~8~"},
    {"numbered, past the largest int",
     {BackupControl::kNumbered, "~"},
     {"party.sav.~2147483647~", "party.sav.~99~"},
     "party.sav.~2147483648~"},
    {"numbered, past every integer type",
     {BackupControl::kNumbered, "~"},
     {"party.sav.~99999999999999999999999~", "party.sav.~100000000000000000000~"},
     "party.sav.~100000000000000000000000~"},
    {"existing, a number too wide for an int",
     {BackupControl::kExisting, "~"},
     {"party.sav.~999999999999~"},
     "party.sav.~1000000000000~"},
    {"numbered, lookalikes ignored",
     {BackupControl::kNumbered, "~"},
     {"party.sav.~x~", "party.sav.~04~", "party.sav.~0~", "party.sav.~-3~", "party.sav.~3a~", "other.~5~"},
     "party.sav.~1~"},
};

class Backups : public SaveFixture {};

TEST_F(Backups, EachControlKeepsTheDisplacedFileUnderItsName) {
  const Bytes original = make_party_file({});
  for (const Way way : {Way::kExchange, Way::kRename, Way::kNoLinks}) {
    for (const BackupCase& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + (way == Way::kExchange ? " (exchange)"
                                          : way == Way::kRename ? " (rename)"
                                                                : " (no links)"));
      for (const std::string& name : names_in()) ::unlink(name.c_str());
      write_file("party.sav", original);
      ASSERT_EQ(::chmod("party.sav", 0640), 0);
      std::set<std::string> expected = {"party.sav"};
      for (const std::string& name : c.present) {
        write_file(name, {9});
        expected.insert(name);
      }
      if (!c.backup.empty()) expected.insert(c.backup);
      TestApp t;
      SaveRequest request;
      request.backup = c.policy;
      expect_saved(save_with_faults(
          t.screen, t.party,
          [&](FaultyFileOps& files) {
            if (way != Way::kExchange) files.rename_flags_refusal = EINVAL;
            if (way == Way::kNoLinks) {
              files.fail_at = FaultyFileOps::Step::kBackupLink;
              files.error = EPERM;
            }
          },
          request));
      EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
      EXPECT_EQ(names_in(), expected);
      if (!c.backup.empty()) {
        EXPECT_EQ(read_file(c.backup), original);
        struct stat info {};
        ASSERT_EQ(::stat(c.backup.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
      }
      for (const std::string& name : c.present)
        if (name != c.backup) {
          EXPECT_EQ(read_file(name), Bytes{9}) << name;
        }
    }
  }
}

// Where the backup is a copy (no links), a sparse file's holes stay holes
// in it, as in the save.
TEST_F(Backups, ACopiedBackupKeepsTheHoles) {
  const Bytes head = make_party_file({});
  const int fd = ::open("party.sav", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::pwrite(fd, "tail", 4, 8 << 20), 4);
  ASSERT_EQ(::ftruncate(fd, 32 << 20), 0);
  ::close(fd);
  const Bytes original = read_file("party.sav");
  struct stat before {};
  ASSERT_EQ(::stat("party.sav", &before), 0);
  TestApp t;
  SaveRequest request;
  request.backup = {BackupControl::kSimple, "~"};
  expect_saved(save_with_faults(
      t.screen, t.party,
      [](FaultyFileOps& files) {
        files.rename_flags_refusal = EINVAL;
        files.fail_at = FaultyFileOps::Step::kBackupLink;
        files.error = EPERM;
      },
      request));
  EXPECT_EQ(read_file("party.sav~"), original);
  struct stat backup {};
  ASSERT_EQ(::stat("party.sav~", &backup), 0);
  EXPECT_LE(backup.st_blocks, before.st_blocks);
}

// A backup that cannot be made fails the save before anything changes.
TEST_F(Backups, ABackupThatCannotBeMadeFailsTheSaveWithTheFileAsItWas) {
  const Bytes original = make_party_file({});
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchange" : "rename");
    write_file("party.sav", original);
    // A directory that is not empty takes no rename.
    ASSERT_EQ(::mkdir("party.sav~", 0755), 0);
    write_file("party.sav~/inside", {1});
    TestApp t;
    SaveRequest request;
    request.backup = {BackupControl::kSimple, "~"};
    const SaveResult result = save_with_faults(
        t.screen, t.party,
        [&](FaultyFileOps& files) {
          if (!exchange) files.rename_flags_refusal = EINVAL;
        },
        request);
    EXPECT_EQ(result.outcome, SaveOutcome::kFailed);
    EXPECT_TRUE(result.failure.reason.starts_with("cannot make the backup party.sav~: ")) << result.failure.reason;
    EXPECT_EQ(read_file("party.sav"), original);
    EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", "party.sav~"}));
    EXPECT_EQ(names_in("party.sav~"), std::set<std::string>{"inside"});
    ASSERT_EQ(std::system("rm -rf party.sav~"), 0);
  }
}

// Only a regular file is backed up: a link the user agreed to overwrite is
// replaced with no backup, and never read through.
TEST_F(Backups, ALinkInTheFilesPlaceIsReplacedWithoutABackup) {
  write_file("party.sav", make_party_file({}));
  write_file("elsewhere", {4, 5, 6});
  TestApp t;
  load_and_edit(t.app);
  ASSERT_EQ(::unlink("party.sav"), 0);
  ASSERT_EQ(::symlink("elsewhere", "party.sav"), 0);
  SaveRequest request;
  request.backup = {BackupControl::kNumbered, "~"};
  const SaveResult first = save_party(t.app, request);
  ASSERT_EQ(first.outcome, SaveOutcome::kChangedSinceRead);
  request.accepted = &first.found;
  expect_saved(save_party(t.app, request));
  EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", "elsewhere"}));
  EXPECT_EQ(read_file("elsewhere"), (Bytes{4, 5, 6}));
}

TEST(BackupNames, NumberedNamesAndWhatAControlWants) {
  EXPECT_EQ(numbered_backup_name("party.sav", "12"), "party.sav.~12~");
  EXPECT_FALSE(backups_wanted({BackupControl::kNone, "~"}));
  EXPECT_TRUE(backups_wanted({BackupControl::kExisting, "~"}));
}

}  // namespace
}  // namespace varnethil
