// The save goes to the file that was read, and only while it still is that
// file: what another writer, a swapped link or a renamed directory does
// between the load and the save is found and either asked about or
// refused, never written through.
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <linux/magic.h>
#include <sched.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

#include "party/party_file.h"
#include "support/save_fixture.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::expect_saved;
using testing::image_bytes;
using testing::SaveFixture;
using testing::TestApp;

// A party that differs from the generated one.
Bytes other_party() {
  Bytes bytes = make_party_file({});
  bytes[0x144] ^= 0x5A;
  return bytes;
}

class SaveComparison : public SaveFixture {
 protected:
  static ino_t inode_of(const char* name) {
    struct stat info {};
    return ::lstat(name, &info) == 0 ? info.st_ino : 0;
  }
};

// What happens to party.sav between the load and the save.
struct Meanwhile {
  const char* what;
  void (*make)();
  bool asks;
  EntryKind found;
};

void rewrite_in_place() {
  std::fstream file("party.sav", std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(0x140);
  file.put('\x55');
}
void replace_by_rename() {
  testing::ScratchDirectoryTest::write_file("new.sav", other_party());
  ::rename("new.sav", "party.sav");
}
void replace_with_same_bytes() {
  testing::ScratchDirectoryTest::write_file("new.sav", testing::ScratchDirectoryTest::read_file("party.sav"));
  ::rename("new.sav", "party.sav");
}
void touch() { ::utimensat(AT_FDCWD, "party.sav", nullptr, 0); }
void remove_it() { ::unlink("party.sav"); }
void swap_for_link() {
  testing::ScratchDirectoryTest::write_file("elsewhere.sav", other_party());
  ::unlink("party.sav");
  ::symlink("elsewhere.sav", "party.sav");
}
void grow() { std::ofstream("party.sav", std::ios::binary | std::ios::app) << "more"; }

const Meanwhile kMeanwhile[] = {
    {"a touch", touch, false, EntryKind::kRegular},
    {"the same bytes under a new inode", replace_with_same_bytes, false, EntryKind::kRegular},
    {"a rewrite in place", rewrite_in_place, true, EntryKind::kRegular},
    {"a replace by rename", replace_by_rename, true, EntryKind::kRegular},
    {"bytes added at the end", grow, true, EntryKind::kRegular},
    {"a removal", remove_it, true, EntryKind::kMissing},
    {"a link in its place", swap_for_link, true, EntryKind::kLink},
};

// Without a "Y" a changed file is left as it is and described; with the
// "Y" for the state shown, the image replaces the entry itself: a link is
// replaced, not followed, and a missing file is made.
TEST_F(SaveComparison, AChangeIsFoundAndOnlyTheStateAgreedToIsOverwritten) {
  for (const Meanwhile& m : kMeanwhile) {
    SCOPED_TRACE(m.what);
    for (const std::string& name : names_in()) ::unlink(name.c_str());
    write_file("party.sav", make_party_file({}));
    TestApp t;
    load_and_edit(t.app);
    m.make();
    const Bytes before = read_file("party.sav");
    const std::optional<EntryState> found = changed_since_read(t.files, t.app.party_file, nullptr);
    EXPECT_EQ(found.has_value(), m.asks);
    const SaveResult first = save_party(t.app);
    if (!m.asks) {
      expect_saved(first);
      EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
      continue;
    }
    ASSERT_EQ(first.outcome, SaveOutcome::kChangedSinceRead);
    EXPECT_EQ(first.found.kind, m.found);
    EXPECT_EQ(read_file("party.sav"), before) << "written without asking";
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->same_as(first.found));

    SaveRequest agreed;
    agreed.accepted = &first.found;
    expect_saved(save_party(t.app, agreed));
    struct stat info {};
    ASSERT_EQ(::lstat("party.sav", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself is replaced";
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    if (m.found == EntryKind::kLink) {
      EXPECT_EQ(read_file("elsewhere.sav"), other_party()) << "written through the link";
    }
    EXPECT_EQ(names_in().count(".party.sav." + std::to_string(::getpid()) + ".0.tmp"), 0u);
  }
}

// The real file calls, counting the bytes read, as on a file system of the
// type given (whatever the scratch directory is on, so long as it keeps
// times to the nanosecond), and with a change clock stopped at the epoch
// (so that no stamp is ever settled) where asked.
class FileSystemAs : public PosixFileOps {
 public:
  std::optional<std::uint32_t> type;
  bool clock_stopped = false;
  std::uint64_t bytes_read = 0;

  int fstatfs(int fd, struct statfs* info) override {
    const int result = PosixFileOps::fstatfs(fd, info);
    if (result == 0 && type) info->f_type = *type;
    return result;
  }
  int change_clock(struct timespec* now) override {
    if (!clock_stopped) return PosixFileOps::change_clock(now);
    *now = timespec{};
    return 0;
  }
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override {
    const ssize_t got = PosixFileOps::pread(fd, buffer, size, offset);
    if (got > 0) bytes_read += static_cast<std::uint64_t>(got);
    return got;
  }
};

// Until the clock file systems stamp changes with has moved past the file's
// last change, which a stamp taken from then on vouches for.
void wait_until_settled(const char* name) {
  struct stat info {};
  ASSERT_EQ(::stat(name, &info), 0);
  for (;;) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec > info.st_ctim.tv_sec || (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec))
      return;
    ::sched_yield();
  }
}

// In place, a byte of the tail, then the times put back as they were: only
// the ctime tells of it.
void rewrite_tail_keeping_times() {
  struct stat before {};
  ::stat("party.sav", &before);
  {
    std::fstream file("party.sav", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(kPartyFileSize + 10);
    file.put('\x55');
  }
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ::utimensat(AT_FDCWD, "party.sav", times, 0);
}

// A long file's tail is known by its stamp where the file system stamps
// every change to the nanosecond, and its last change is settled: nothing
// of the tail is read at the load, and a touch or a new inode is a change.
// Elsewhere (FUSE, or a change too fresh to vouch for) the tail is read
// and digested as before, and only a change of its bytes counts. The head
// is compared byte for byte throughout, so a 502-byte file touched is the
// same file.
TEST_F(SaveComparison, ATailIsKnownByItsStampWhereTheFileSystemAllows) {
  enum class Kind { kStamping, kFuse, kTooFresh };
  struct Case {
    const char* what;
    std::size_t length;
    Kind kind;
    void (*make)();
    bool asks;
  };
  constexpr std::size_t kLong = 300000;
  const Case cases[] = {
      {"502 bytes, a touch", kPartyFileSize, Kind::kStamping, touch, false},
      {"502 bytes, the same bytes under a new inode", kPartyFileSize, Kind::kStamping, replace_with_same_bytes, false},
      {"long, nothing", kLong, Kind::kStamping, [] {}, false},
      {"long, a touch", kLong, Kind::kStamping, touch, true},
      {"long, the same bytes under a new inode", kLong, Kind::kStamping, replace_with_same_bytes, true},
      {"long, the tail rewritten, times kept", kLong, Kind::kStamping, rewrite_tail_keeping_times, true},
      {"long on FUSE, a touch", kLong, Kind::kFuse, touch, false},
      {"long on FUSE, the same bytes under a new inode", kLong, Kind::kFuse, replace_with_same_bytes, false},
      {"long on FUSE, the tail rewritten, times kept", kLong, Kind::kFuse, rewrite_tail_keeping_times, true},
      {"long and too fresh, a touch", kLong, Kind::kTooFresh, touch, false},
      {"long and too fresh, the tail rewritten, times kept", kLong, Kind::kTooFresh, rewrite_tail_keeping_times, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : names_in()) ::unlink(name.c_str());
    PartyOptions options;
    options.file_length = c.length;
    write_file("party.sav", make_party_file(options));
    ASSERT_NO_FATAL_FAILURE(wait_until_settled("party.sav"));
    FileSystemAs files;
    files.type = c.kind == Kind::kFuse ? FUSE_SUPER_MAGIC : EXT4_SUPER_MAGIC;
    files.clock_stopped = c.kind == Kind::kTooFresh;
    TestApp t;
    App app{t.screen, t.party, files};
    load_and_edit(app);
    const bool by_stamp = c.length > kPartyFileSize && c.kind == Kind::kStamping;
    EXPECT_EQ(files.bytes_read, by_stamp ? kPartyFileSize : c.length) << "bytes read at the load";
    c.make();
    EXPECT_EQ(changed_since_read(files, app.party_file, nullptr).has_value(), c.asks);
    const SaveResult result = save_party(app);
    EXPECT_EQ(result.outcome, c.asks ? SaveOutcome::kChangedSinceRead : SaveOutcome::kSaved);
  }
}

// After a save the tail is known by its digest (the new file's ctime is too
// fresh to vouch for it); once a look finds the file unchanged, its stamp
// stands for it again, as for a file just loaded: the next comparison
// reads no byte of the tail.
TEST_F(SaveComparison, AfterASaveTheStampIsTakenUpAgain) {
  PartyOptions options;
  options.file_length = 300000;
  write_file("party.sav", make_party_file(options));
  ASSERT_NO_FATAL_FAILURE(wait_until_settled("party.sav"));
  FileSystemAs files;
  files.type = EXT4_SUPER_MAGIC;
  TestApp t;
  App app{t.screen, t.party, files};
  load_and_edit(app);
  expect_saved(save_party(app));
  ASSERT_NO_FATAL_FAILURE(wait_until_settled("party.sav"));
  EXPECT_FALSE(changed_since_read(files, app.party_file, nullptr));
  files.bytes_read = 0;
  EXPECT_FALSE(changed_since_read(files, app.party_file, nullptr));
  EXPECT_EQ(files.bytes_read, kPartyFileSize);
  // A touch now is a change, as it is of a file just loaded.
  touch();
  EXPECT_TRUE(changed_since_read(files, app.party_file, nullptr));
}

// A "Y" covers only the state the question showed: a further change is
// found again.
TEST_F(SaveComparison, AFurtherChangeAfterTheAnswerIsFoundAgain) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  load_and_edit(t.app);
  rewrite_in_place();
  const SaveResult first = save_party(t.app);
  ASSERT_EQ(first.outcome, SaveOutcome::kChangedSinceRead);
  replace_by_rename();
  const Bytes before = read_file("party.sav");
  SaveRequest agreed;
  agreed.accepted = &first.found;
  const SaveResult second = save_party(t.app, agreed);
  EXPECT_EQ(second.outcome, SaveOutcome::kChangedSinceRead);
  EXPECT_EQ(read_file("party.sav"), before);
}

// A FIFO, a device or a directory in the file's place fails the save at
// once, with no question.
TEST_F(SaveComparison, WhatIsNoRegularFileFailsWithoutAsking) {
  struct Case {
    const char* what;
    void (*make)();
  };
  const Case cases[] = {
      {"a FIFO", [] { ::mkfifo("party.sav", 0644); }},
      {"a directory", [] { ::mkdir("party.sav", 0755); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("party.sav", make_party_file({}));
    TestApp t;
    load_and_edit(t.app);
    ASSERT_EQ(::unlink("party.sav"), 0);
    c.make();
    EXPECT_FALSE(changed_since_read(t.files, t.app.party_file, nullptr));
    const SaveResult result = save_party(t.app);
    EXPECT_EQ(result.outcome, SaveOutcome::kFailed);
    EXPECT_EQ(result.failure.reason, "not a regular file");
    ASSERT_EQ(std::system("rm -rf party.sav"), 0);
    EXPECT_EQ(names_in(), std::set<std::string>{});
  }
}

// current -> slot1 at load, relinked to slot2 before the save: slot1 gets
// the edits, slot2 is untouched and the link stays as it was made.
TEST_F(SaveComparison, ASlotRelinkedMeanwhileDoesNotRedirectTheSave) {
  write_file("slot1", make_party_file({}));
  write_file("slot2", other_party());
  ASSERT_EQ(::symlink("slot1", "current"), 0);
  TestApp t;
  t.app.party_path = "current";
  load_and_edit(t.app);
  ASSERT_EQ(::unlink("current"), 0);
  ASSERT_EQ(::symlink("slot2", "current"), 0);
  expect_saved(save_party(t.app));
  EXPECT_EQ(read_file("slot1"), image_bytes(t.party.image));
  EXPECT_EQ(read_file("slot2"), other_party());
  char target[16] = {};
  ASSERT_GT(::readlink("current", target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "slot2");
}

// The directory renamed, and another put in its place: the save follows
// the directory it read from.
TEST_F(SaveComparison, ARenamedDirectoryCannotRedirectTheSave) {
  ASSERT_EQ(::mkdir("saves", 0755), 0);
  write_file("saves/party.sav", make_party_file({}));
  TestApp t;
  t.app.party_path = "saves";
  load_and_edit(t.app);
  ASSERT_EQ(::rename("saves", "moved"), 0);
  ASSERT_EQ(::mkdir("saves", 0755), 0);
  write_file("saves/party.sav", other_party());
  expect_saved(save_party(t.app));
  EXPECT_EQ(read_file("moved/party.sav"), image_bytes(t.party.image));
  EXPECT_EQ(read_file("saves/party.sav"), other_party());
  EXPECT_EQ(names_in("moved"), std::set<std::string>{"party.sav"});
}

// Root edits a file another user owns in a sticky, world-writable
// directory; that user swaps it for a link to a root-only file. The
// root-only file is never written; the swap is found, and "Y" replaces the
// link itself.
TEST_F(SaveComparison, AnotherUsersSwapNeverMakesRootWriteThroughALink) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  ASSERT_EQ(::mkdir("shared", 01777), 0);
  ASSERT_EQ(::chmod("shared", 01777), 0);
  ASSERT_EQ(::chmod(".", 0755), 0);
  write_file("shared/party.sav", make_party_file({}));
  ASSERT_EQ(::chown("shared/party.sav", 65534, 65534), 0);
  write_file("secret", other_party());
  ASSERT_EQ(::chmod("secret", 0600), 0);
  const std::string secret = path() + "/secret";

  TestApp t;
  t.app.party_path = "shared/party.sav";
  load_and_edit(t.app);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    if (::unlink("shared/party.sav") != 0 || ::symlink(secret.c_str(), "shared/party.sav") != 0) ::_exit(2);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0) << "the other user could not swap the file";

  const SaveResult first = save_party(t.app);
  ASSERT_EQ(first.outcome, SaveOutcome::kChangedSinceRead);
  EXPECT_EQ(first.found.kind, EntryKind::kLink);
  EXPECT_EQ(read_file("secret"), other_party());
  SaveRequest agreed;
  agreed.accepted = &first.found;
  expect_saved(save_party(t.app, agreed));
  EXPECT_EQ(read_file("secret"), other_party());
  struct stat info {};
  ASSERT_EQ(::lstat("shared/party.sav", &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(read_file("shared/party.sav"), image_bytes(t.party.image));
  // Its attributes come from the file as loaded, the link being none.
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(names_in("shared"), std::set<std::string>{"party.sav"});
}

// The other names of a file with hard links keep the old party; the caller
// is told how many links there were.
TEST_F(SaveComparison, AFileWithHardLinksIsReplacedUnderItsOwnNameOnly) {
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  ASSERT_EQ(::link("party.sav", "other.sav"), 0);
  TestApp t;
  load_and_edit(t.app);
  const SaveResult result = save_party(t.app);
  expect_saved(result);
  EXPECT_EQ(result.replaced_links, 2u);
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  EXPECT_EQ(read_file("other.sav"), original);
}

// Told to skip an unchanged image, the save writes nothing when no byte
// differs from the file read, and does its work when one does.
TEST_F(SaveComparison, AnUnchangedImageCanBeLeftUnwritten) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  load_party(t.app);
  const ino_t before = inode_of("party.sav");
  SaveRequest skip;
  skip.skip_unchanged = true;
  EXPECT_EQ(save_party(t.app, skip).outcome, SaveOutcome::kUnchanged);
  EXPECT_EQ(inode_of("party.sav"), before);
  EXPECT_FALSE(t.app.party_file.unsaved_changes(t.party.image));
  t.party.image.gold.set(static_cast<std::uint16_t>(t.party.image.gold.get() + 1));
  EXPECT_TRUE(t.app.party_file.unsaved_changes(t.party.image));
  expect_saved(save_party(t.app, skip));
  EXPECT_NE(inode_of("party.sav"), before);
  EXPECT_FALSE(t.app.party_file.unsaved_changes(t.party.image));
  // The file saved is now the one compared: a second save needs no answer.
  t.party.image.gold.set(static_cast<std::uint16_t>(t.party.image.gold.get() + 1));
  expect_saved(save_party(t.app, skip));
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
}

// What the load keeps for the rest of the program.
TEST_F(SaveComparison, TheLoadKeepsTheDirectoryTheFileAndTheBytes) {
  PartyOptions options;
  options.file_length = kLongPartyLength;
  const Bytes file = make_party_file(options);
  ASSERT_EQ(::mkdir("saves", 0755), 0);
  write_file("saves/real.sav", file);
  ASSERT_EQ(::symlink("saves/real.sav", "party.sav"), 0);
  TestApp t;
  load_party(t.app);
  const LoadedFile& loaded = t.app.party_file;
  struct stat directory {
  }, kept{}, real{}, real_directory{};
  ASSERT_EQ(::fstat(loaded.directory_fd(), &directory), 0);
  ASSERT_EQ(::fstat(loaded.file_fd(), &kept), 0);
  ASSERT_EQ(::stat("saves/real.sav", &real), 0);
  ASSERT_EQ(::stat("saves", &real_directory), 0);
  EXPECT_EQ(directory.st_ino, real_directory.st_ino);
  EXPECT_EQ(kept.st_ino, real.st_ino);
  EXPECT_EQ(loaded.final_name(), "real.sav");
  EXPECT_EQ(loaded.path(), "party.sav");
  EXPECT_EQ(loaded.tail_size(), kLongPartyLength - kPartyFileSize);
  EXPECT_EQ(image_bytes(loaded.bytes_as_loaded()), Bytes(file.begin(), file.begin() + kPartyFileSize));
  EXPECT_EQ(::fcntl(loaded.directory_fd(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  EXPECT_EQ(::fcntl(loaded.file_fd(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
}

}  // namespace
}  // namespace varnethil
