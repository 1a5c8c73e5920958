// Writing party.sav back: every byte kept (the tail of a longer file too),
// links and permission bits kept, and every failure leaving the old file
// whole with nothing left beside it and the program running.
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "app/program_end.h"
#include "base/ending_signals.h"
#include "party/party_file.h"
#include "party/replace_file.h"
#include "support/save_fixture.h"
#include "support/tone_names.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::expect_saved;
using testing::FaultyFileOps;
using testing::image_bytes;
using testing::SaveFixture;
using testing::TestApp;
using testing::tone_names;
using Tones = std::vector<std::string>;

bool signal_blocked(int signal) {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

// Every asynchronous signal that ends the program is blocked, but SIGXFSZ,
// which the save ignores instead.
bool ending_signals_held() {
  for (int signal = 1; signal < NSIG; ++signal) {
    sigset_t ending;
    sigemptyset(&ending);
    ending_signals::add_asynchronous(ending);
    if (signal != SIGXFSZ && sigismember(&ending, signal) == 1 && !signal_blocked(signal)) return false;
  }
  return !signal_blocked(SIGXFSZ);
}

using SaveParty = SaveFixture;

TEST_F(SaveParty, KeepsEveryByteButTheEditedOnes) {
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  TestApp t;
  load_and_edit(t.app);
  // A sequence of edits elsewhere that puts each value back.
  t.party.image.quest_items.set(t.party.image.quest_items.get() ^ 0x0001);
  t.party.image.quest_items.set(t.party.image.quest_items.get() ^ 0x0001);
  expect_saved(save_party(t.app));

  Bytes expected = original;
  expected[0x144] = 1234 & 0xFF;
  expected[0x145] = 1234 >> 8;
  EXPECT_EQ(read_file("party.sav"), expected);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done"})) << "the save itself sounds nothing";
}

// A shorter file is padded to 502 bytes; a longer one keeps every byte past
// 502, streamed from the file read.
TEST_F(SaveParty, ShortFilesArePaddedAndLongFilesKeepTheirTail) {
  for (const std::size_t length :
       {std::size_t{0}, kShortPartyLength, kPartyFileSize, kLongPartyLength, std::size_t{9886}, std::size_t{300000}}) {
    SCOPED_TRACE(length);
    PartyOptions options;
    options.file_length = length;
    const Bytes original = make_party_file(options);
    write_file("party.sav", original);
    TestApp t;
    load_and_edit(t.app);
    EXPECT_EQ(t.app.party_file.tail_size(), length > kPartyFileSize ? length - kPartyFileSize : 0);
    expect_saved(save_party(t.app));
    Bytes expected = image_bytes(t.party.image);
    if (length > kPartyFileSize) expected.insert(expected.end(), original.begin() + kPartyFileSize, original.end());
    EXPECT_EQ(read_file("party.sav"), expected);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
}

// A tail with holes is saved with the same holes: the new file's bytes are
// the old ones and it takes no more blocks than the old file did.
// The generated party, 64 KiB of data at 8 MiB, and holes to 32 MiB.
void write_sparse_party() {
  const Bytes head = make_party_file({});
  const int fd = ::open("party.sav", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const Bytes middle(64 * 1024, 0x5A);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), 8 << 20), static_cast<ssize_t>(middle.size()));
  ASSERT_EQ(::ftruncate(fd, 32 << 20), 0);
  ::close(fd);
}

TEST_F(SaveParty, ASparseTailStaysSparse) {
  ASSERT_NO_FATAL_FAILURE(write_sparse_party());
  const Bytes original = read_file("party.sav");
  struct stat before {};
  ASSERT_EQ(::stat("party.sav", &before), 0);
  TestApp t;
  load_and_edit(t.app);
  expect_saved(save_party(t.app));
  Bytes expected = original;
  std::copy(t.party.image.data(), t.party.image.data() + kPartyFileSize, expected.begin());
  EXPECT_EQ(read_file("party.sav"), expected);
  struct stat after {};
  ASSERT_EQ(::stat("party.sav", &after), 0);
  EXPECT_LE(after.st_blocks, before.st_blocks);
  // The holes are in the digest the save keeps: the next save finds the
  // file as it left it.
  t.party.image.gold.set(7);
  expect_saved(save_party(t.app));
}

// The length that makes the hole at the end cannot be set: the save fails
// with why, and leaves the old file whole with nothing beside it.
TEST_F(SaveParty, ATailWhoseLengthCannotBeSetFailsTheSave) {
  ASSERT_NO_FATAL_FAILURE(write_sparse_party());
  const Bytes original = read_file("party.sav");
  TestApp t;
  const SaveResult result = save_with_faults(t.screen, t.party, [](FaultyFileOps& files) {
    files.fail_at = FaultyFileOps::Step::kTruncate;
    files.error = EFBIG;
  });
  EXPECT_EQ(result.outcome, SaveOutcome::kFailed);
  EXPECT_EQ(result.failure.reason, "File too large");
  EXPECT_EQ(read_file("party.sav"), original);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
}

TEST_F(SaveParty, InterruptedAndOneByteWritesStillWriteEverything) {
  PartyOptions options;
  options.file_length = kLongPartyLength;
  const Bytes original = make_party_file(options);
  write_file("party.sav", original);
  TestApp t;
  expect_saved(save_with_faults(t.screen, t.party, [](FaultyFileOps& files) { files.trickle = true; }));
  Bytes expected = image_bytes(t.party.image);
  expected.insert(expected.end(), original.begin() + kPartyFileSize, original.end());
  EXPECT_EQ(read_file("party.sav"), expected);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
}

TEST_F(SaveParty, ASymbolicLinkStaysAndItsTargetIsReplaced) {
  ASSERT_EQ(::mkdir("saves", 0755), 0);
  write_file("saves/real.sav", make_party_file({}));
  const std::string absolute = path() + "/saves/real.sav";
  // Relative, absolute, and a link to a link.
  const std::vector<std::vector<std::pair<std::string, std::string>>> chains = {
      {{"party.sav", "saves/real.sav"}},
      {{"party.sav", absolute}},
      {{"party.sav", "saves/link.sav"}, {"saves/link.sav", "real.sav"}},
  };
  for (const auto& chain : chains) {
    SCOPED_TRACE(chain.front().second);
    for (const auto& [link, target] : chain) ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    TestApp t;
    load_and_edit(t.app);
    expect_saved(save_party(t.app));
    for (const auto& [link, target] : chain) {
      char buffer[4096] = {};
      ASSERT_GT(::readlink(link.c_str(), buffer, sizeof buffer - 1), 0) << link << " is no longer a link";
      EXPECT_EQ(std::string(buffer), target);
    }
    EXPECT_EQ(read_file("saves/real.sav"), image_bytes(t.party.image));
    for (const auto& [link, target] : chain) ::unlink(link.c_str());
    EXPECT_EQ(names_in(), std::set<std::string>{"saves"});
    EXPECT_EQ(names_in("saves"), std::set<std::string>{"real.sav"});
  }
}

TEST_F(SaveParty, KeepsThePermissionBits) {
  for (const mode_t mode : {0600, 0640, 0664, 0705}) {
    SCOPED_TRACE(mode);
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chmod("party.sav", mode), 0);
    TestApp t;
    load_and_edit(t.app);
    expect_saved(save_party(t.app));
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    ::unlink("party.sav");
  }
}

TEST_F(SaveParty, ATemporaryNameAlreadyTakenIsLeftAloneAndAnotherUsed) {
  write_file("party.sav", make_party_file({}));
  const std::string taken = temporary_name_for("party.sav", ::getpid(), 0);
  write_file(taken, {1, 2, 3});
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed");
    TestApp t;
    expect_saved(save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      if (named) files.unnamed_refusal = EOPNOTSUPP;
    }));
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(read_file(taken), (Bytes{1, 2, 3}));
    EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", taken}));
  }
}

// Every step of the save made to fail in turn, on the unnamed new file and
// on the named one made where unnamed files are refused: the program goes
// on, told why.
TEST_F(SaveParty, EachFailingStepLeavesTheOldFileWholeAndSaysWhy) {
  using Step = FaultyFileOps::Step;
  struct Case {
    const char* step;
    Step fail_at;
    int error;
    const char* reason;
    bool named = false;
    bool trickle = false;
  };
  const Case cases[] = {
      {"unnamed create", Step::kUnnamed, EDQUOT, "cannot create a file in .: Disk quota exceeded"},
      {"write", Step::kWrite, ENOSPC, "No space left on device"},
      {"open for the comparison", Step::kOpenForRead, EIO, "cannot read party.sav: Input/output error"},
      {"read for the comparison", Step::kRead, EIO, "cannot read party.sav: Input/output error"},
      {"fchmod", Step::kFchmod, EPERM, "would change the file's mode"},
      {"fsetxattr", Step::kSetXattr, ENOSPC, "would lose the extended attribute user.note"},
      {"fgetxattr", Step::kGetXattr, EIO, "cannot read the file's extended attributes: Input/output error"},
      {"fsync", Step::kFsync, EIO, "Input/output error"},
      {"link", Step::kLink, EIO, "Input/output error"},
      {"exchange", Step::kRename, EXDEV, "Invalid cross-device link"},
      {"exchange after trickled writes", Step::kRename, EIO, "Input/output error", false, true},
      {"named create", Step::kCreate, EACCES, "cannot create a file in .: Permission denied", true},
      {"named write", Step::kWrite, ENOSPC, "No space left on device", true},
      {"named fchmod", Step::kFchmod, EPERM, "would change the file's mode", true},
      {"named fsetxattr", Step::kSetXattr, EPERM, "would lose the extended attribute user.note", true},
      {"named fsync", Step::kFsync, EIO, "Input/output error", true},
      {"named exchange", Step::kRename, EXDEV, "Invalid cross-device link", true},
  };
  PartyOptions options;
  options.file_length = kLongPartyLength;
  const Bytes original = make_party_file(options);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    write_file("party.sav", original);
    ASSERT_EQ(::chmod("party.sav", 0640), 0);
    ASSERT_EQ(::setxattr("party.sav", "user.note", "kept", 4, 0), 0) << std::strerror(errno);
    TestApp t;
    const SaveResult result = save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      files.fail_at = c.fail_at;
      files.error = c.error;
      files.trickle = c.trickle;
      if (c.named) files.unnamed_refusal = EOPNOTSUPP;
    });
    EXPECT_EQ(result.outcome, SaveOutcome::kFailed);
    EXPECT_EQ(result.failure.reason, c.reason);
    EXPECT_EQ(result.failure.path, "party.sav");
    EXPECT_EQ(read_file("party.sav"), original);
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
    EXPECT_FALSE(signal_blocked(SIGINT));
    EXPECT_FALSE(signal_blocked(SIGTERM));
    ::unlink("party.sav");
  }
}

// Each error with which a file system turns unnamed files down sends the
// save to a named temporary file, and so does a missing /proc, through
// which an unnamed file is named; it saves as well, leaving nothing beside.
TEST_F(SaveParty, WithoutUnnamedFilesOrWithoutProcANamedTemporaryServes) {
  for (const int refusal : {EOPNOTSUPP, EISDIR, EINVAL, ENOENT, 0}) {
    SCOPED_TRACE(refusal == 0 ? "no /proc" : std::strerror(refusal));
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chmod("party.sav", 0604), 0);
    TestApp t;
    expect_saved(save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      files.unnamed_refusal = refusal;
      files.no_proc = refusal == 0;
    }));
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
}

// Where the file system has no exchange (FUSE, FAT), the plain rename.
TEST_F(SaveParty, WithoutTheExchangeThePlainRenameReplaces) {
  for (const int refusal : {EINVAL, ENOSYS}) {
    SCOPED_TRACE(std::strerror(refusal));
    write_file("party.sav", make_party_file({}));
    TestApp t;
    expect_saved(
        save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) { files.rename_flags_refusal = refusal; }));
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
}

// The new file is in place, only the directory could not be flushed: the
// save stands, with the doubt for the caller to tell.
TEST_F(SaveParty, AFailedDirectoryFlushKeepsTheSaveWithADoubt) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  const SaveResult result = save_with_faults(
      t.screen, t.party, [](FaultyFileOps& files) { files.fail_at = FaultyFileOps::Step::kDirectoryFsync; });
  EXPECT_EQ(result.outcome, SaveOutcome::kSaved);
  EXPECT_EQ(result.doubt, "may not be durable: Input/output error");
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
}

// party.sav a link to a name of NAME_MAX bytes: the temporary name beside
// it still fits, on either kind of new file.
TEST_F(SaveParty, ATargetNameOf255BytesStillSaves) {
  const std::string long_name = std::string(NAME_MAX - 4, 'n') + ".sav";
  ASSERT_EQ(long_name.size(), 255u);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed");
    write_file(long_name, make_party_file({}));
    ASSERT_EQ(::symlink(long_name.c_str(), "party.sav"), 0);
    TestApp t;
    expect_saved(save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      if (named) files.unnamed_refusal = EOPNOTSUPP;
    }));
    EXPECT_EQ(read_file(long_name), image_bytes(t.party.image));
    EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", long_name}));
    ::unlink("party.sav");
    ::unlink(long_name.c_str());
  }
}

TEST(TemporaryName, FitsWithinNameMaxAndStaysUniqueWhateverTheTarget) {
  for (const std::size_t length : {std::size_t{1}, std::size_t{200}, std::size_t{240}, std::size_t{NAME_MAX}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'x');
    const std::string widest = temporary_name_for(name, 4194304, 99);
    EXPECT_LE(widest.size(), std::size_t{NAME_MAX});
    EXPECT_TRUE(widest.starts_with(".x"));
    EXPECT_TRUE(widest.ends_with(".4194304.99.tmp"));
    EXPECT_NE(temporary_name_for(name, 4194304, 98), widest);
    EXPECT_NE(temporary_name_for(name, 419430, 99), widest);
  }
  EXPECT_EQ(temporary_name_for("party.sav", 42, 0), ".party.sav.42.0.tmp");
}

// A process id that was in use and is now free.
pid_t finished_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// What a save killed between its link and its rename leaves is removed by
// the next save; names that only look alike, or whose process still runs,
// stay.
TEST_F(SaveParty, TemporariesOfFinishedProcessesAreRemovedByTheNextSave) {
  write_file("party.sav", make_party_file({}));
  const pid_t gone = finished_process();
  const pid_t running = ::getppid();
  const std::string stale[] = {temporary_name_for("party.sav", gone, 0), temporary_name_for("party.sav", gone, 7)};
  const std::string kept[] = {
      temporary_name_for("party.sav", running, 0),           // its process still runs
      temporary_name_for("other.sav", gone, 0),              // another file's
      ".party.sav." + std::to_string(gone) + ".tmp",         // no attempt number
      ".party.sav." + std::to_string(gone) + ".0.tmp.keep",  // not the end of the pattern
      "party.sav." + std::to_string(gone) + ".0.tmp",        // not hidden
  };
  for (const std::string& name : stale) write_file(name, {1});
  for (const std::string& name : kept) write_file(name, {2});
  TestApp t;
  load_and_edit(t.app);
  expect_saved(save_party(t.app));
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert("party.sav");
  EXPECT_EQ(names_in(), expected);
}

// Checks the signal mask at each step from the first write to the exchange,
// and sends itself SIGTERM in the middle of the write.
class SignalWatchingFileOps : public PosixFileOps {
 public:
  bool held_throughout = true;
  bool delivered_early = false;
  static volatile std::sig_atomic_t terminated;

  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override {
    check();
    ::raise(SIGTERM);
    return PosixFileOps::pwrite(fd, buffer, size, offset);
  }
  int fsync(int fd) override {
    check();
    return PosixFileOps::fsync(fd);
  }
  int linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) override {
    check();
    return PosixFileOps::linkat(from_directory_fd, from, to_directory_fd, to, flags);
  }
  int renameat2(int from_directory_fd, const char* from, int to_directory_fd, const char* to, unsigned flags) override {
    check();
    return PosixFileOps::renameat2(from_directory_fd, from, to_directory_fd, to, flags);
  }
  int unlinkat(int directory_fd, const char* path) override {
    check();
    watching = false;
    return PosixFileOps::unlinkat(directory_fd, path);
  }
  bool watching = false;

 private:
  void check() {
    if (!watching) return;
    held_throughout = held_throughout && ending_signals_held();
    delivered_early = delivered_early || terminated;
  }
};
volatile std::sig_atomic_t SignalWatchingFileOps::terminated = 0;

TEST_F(SaveParty, TerminatingSignalsAreHeldUntilTheFileIsInPlace) {
  write_file("party.sav", make_party_file({}));
  struct sigaction on_term {
  }, previous{};
  on_term.sa_handler = [](int) { SignalWatchingFileOps::terminated = 1; };
  sigemptyset(&on_term.sa_mask);
  ASSERT_EQ(sigaction(SIGTERM, &on_term, &previous), 0);
  SignalWatchingFileOps::terminated = 0;

  TestApp t;
  SignalWatchingFileOps files;
  App app{t.screen, t.party, files};
  load_and_edit(app);
  files.watching = true;
  expect_saved(save_party(app));

  EXPECT_TRUE(files.held_throughout);
  EXPECT_FALSE(files.delivered_early);
  EXPECT_TRUE(SignalWatchingFileOps::terminated) << "the held signal was never delivered";
  EXPECT_FALSE(signal_blocked(SIGTERM));
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  sigaction(SIGTERM, &previous, nullptr);
}

// Runs a load, an edit and a save in a child process with setup applied
// first. The child's status: 0 when the save failed with the reason and
// returned, the program going on; 10 + n for the n-th of those that did not
// hold.
int save_in_child(void (*setup)(), const std::string& reason) {
  const pid_t child = ::fork();
  if (child == 0) {
    setup();
    TestApp t;
    try {
      load_party(t.app);
    } catch (const ProgramEnd&) {
      ::_exit(16);
    }
    t.party.image.gold.set(1234);
    const SaveResult result = save_party(t.app);
    if (result.outcome != SaveOutcome::kFailed) ::_exit(10);
    if (result.failure.reason != reason) {
      std::fprintf(stderr, "reason: %s\n", result.failure.reason.c_str());
      ::_exit(11);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// Takes an ordinary user's ids (nobody, nogroup), keeping no other group.
void become_nobody() {
  if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(20);
}

// A save by root leaves the file with its owner and group, on either kind
// of new file, the set-id bits that a change of owner clears included.
TEST_F(SaveParty, RootKeepsTheFilesOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  struct Case {
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool named;
  };
  for (const Case c : {Case{65534, 65534, 0600, false}, Case{65534, 0, 02640, false}, Case{0, 65534, 04750, false},
                       Case{65534, 65534, 0600, true}}) {
    SCOPED_TRACE(std::to_string(c.owner) + ":" + std::to_string(c.group) + " mode " + std::to_string(c.mode) +
                 (c.named ? " named" : ""));
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chown("party.sav", c.owner, c.group), 0);
    ASSERT_EQ(::chmod("party.sav", c.mode), 0);
    TestApp t;
    expect_saved(save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      if (c.named) files.unnamed_refusal = EOPNOTSUPP;
    }));
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
}

// fchown and fchmod are called only where something differs, so a file
// system that refuses them (FAT through FUSE answers ENOSYS) still saves a
// file whose owner and mode stay.
TEST_F(SaveParty, OwnerAndModeCallsComeOnlyWhereSomethingDiffers) {
  write_file("party.sav", make_party_file({}));
  ASSERT_EQ(::chmod("party.sav", 0600), 0);
  TestApp t;
  expect_saved(save_with_faults(t.screen, t.party, [](FaultyFileOps& files) {
    files.fail_at = FaultyFileOps::Step::kFchown;
    files.error = ENOSYS;
  }));
  expect_saved(save_with_faults(t.screen, t.party, [](FaultyFileOps& files) {
    files.fail_at = FaultyFileOps::Step::kFchmod;
    files.error = ENOSYS;
  }));
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
}

// The mode of the new file when its first byte goes in.
class ModeWatchingFileOps : public FaultyFileOps {
 public:
  mode_t mode_at_first_write = 0;
  bool written = false;
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override {
    struct stat info {};
    if (!written && PosixFileOps::fstat(fd, &info) == 0) mode_at_first_write = info.st_mode & 07777;
    written = true;
    return FaultyFileOps::pwrite(fd, buffer, size, offset);
  }
};

// The new file is never open to more users than the old one, not even
// before its mode is set: it starts 0600 whatever the umask.
TEST_F(SaveParty, TheNewFileStartsOpenToItsOwnerAlone) {
  const mode_t previous_umask = ::umask(0);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed");
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chmod("party.sav", 0644), 0);
    TestApp t;
    ModeWatchingFileOps files;
    App app{t.screen, t.party, files};
    load_and_edit(app);
    if (named) files.unnamed_refusal = EOPNOTSUPP;
    expect_saved(save_party(app));
    EXPECT_TRUE(files.written);
    EXPECT_EQ(files.mode_at_first_write, 0600u);
  }
  ::umask(previous_umask);
}

// A group-writable file that someone else owns: its group may write it, but
// a new file of theirs would belong to them, so the save is refused; and a
// user who owns the file but is not in its group cannot give the new file
// that group.
TEST_F(SaveParty, AFileOfAnotherOwnerOrGroupIsNotGivenAway) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  struct Case {
    uid_t owner;
    gid_t group;
    const char* reason;
  };
  for (const Case c :
       {Case{0, 65534, "would change the file's owner"}, Case{65534, 0, "would change the file's group"}}) {
    SCOPED_TRACE(c.reason);
    const Bytes original = make_party_file({});
    write_file("party.sav", original);
    ASSERT_EQ(::chown("party.sav", c.owner, c.group), 0);
    ASSERT_EQ(::chmod("party.sav", 0664), 0);
    ASSERT_EQ(::chmod(".", 0777), 0);
    EXPECT_EQ(save_in_child(become_nobody, c.reason), 0);
    EXPECT_EQ(read_file("party.sav"), original);
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
}

// The limit holds for root too; SIGXFSZ would kill the program unless the
// save ignores it.
TEST_F(SaveParty, AFileSizeLimitLeavesTheOldFileWhole) {
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  EXPECT_EQ(save_in_child(
                [] {
                  struct rlimit limit {
                    100, 100
                  };
                  ::setrlimit(RLIMIT_FSIZE, &limit);
                },
                "File too large"),
            0);
  EXPECT_EQ(read_file("party.sav"), original);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
}

TEST_F(SaveParty, AWriteProtectedFileIsNotReplaced) {
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  ASSERT_EQ(::chmod("party.sav", 0444), 0);
  // Root may write anything: the child takes an ordinary user's ids first,
  // keeping the directory open to it.
  ASSERT_EQ(::chmod(".", 0777), 0);
  EXPECT_EQ(save_in_child(
                [] {
                  if (::geteuid() == 0) become_nobody();
                },
                "Permission denied"),
            0);
  EXPECT_EQ(read_file("party.sav"), original);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
}

// A directory that refuses new files is named as the one refusing.
TEST_F(SaveParty, ADirectoryThatRefusesANewFileIsNamed) {
  const Bytes original = make_party_file({});
  ASSERT_EQ(::mkdir("saves", 0755), 0);
  write_file("saves/party.sav", original);
  ASSERT_EQ(::chmod("saves/party.sav", 0666), 0);
  ASSERT_EQ(::chmod("saves", 0555), 0);
  ASSERT_EQ(::chmod(".", 0777), 0);
  const int status = save_in_child(
      [] {
        if (::geteuid() == 0) become_nobody();
        if (::chdir("saves") != 0) ::_exit(21);
      },
      "cannot create a file in .: Permission denied");
  ::chmod("saves", 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_file("saves/party.sav"), original);
  EXPECT_EQ(names_in("saves"), std::set<std::string>{"party.sav"});
}

// A small tmpfs filled to the last block. Needs the right to mount. After
// the failure the program can save again once there is room.
TEST_F(SaveParty, AFullDiskLeavesTheOldFileWholeAndARetrySaves) {
  ASSERT_EQ(::mkdir("disk", 0755), 0);
  if (::mount("tmpfs", "disk", "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  const Bytes original = make_party_file({});
  ASSERT_EQ(::chdir("disk"), 0);
  write_file("party.sav", original);
  {
    std::ofstream filler("filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  // Fill the last partial block too.
  {
    std::ofstream filler("filler", std::ios::binary | std::ios::app);
    while (filler.put('x')) filler.flush();
  }

  {
    TestApp t;
    load_and_edit(t.app);
    const SaveResult full = save_party(t.app);
    EXPECT_EQ(full.outcome, SaveOutcome::kFailed);
    EXPECT_EQ(full.failure.reason, "No space left on device");
    EXPECT_EQ(read_file("party.sav"), original);
    EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", "filler"}));

    ASSERT_EQ(::unlink("filler"), 0);
    expect_saved(save_party(t.app));
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }  // the program's descriptors closed, as at its end

  ASSERT_EQ(::chdir(".."), 0);
  EXPECT_EQ(::umount("disk"), 0);
}

}  // namespace
}  // namespace varnethil
