// Writing party.sav back: every byte kept, links and permission bits kept,
// and every failure leaving the old file whole with nothing left beside it.
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "party/party_file.h"
#include "party/replace_file.h"
#include "platform/ending_signals.h"
#include "platform/program_end.h"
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

class SaveParty : public testing::ScratchDirectoryTest {
 protected:
  // Loads the generated party from party.sav and changes its gold.
  void load_and_edit(App& app) {
    load_party(app);
    app.party.image.gold.set(1234);
    app.party.changes_made = true;
  }
  // Loads and edits the party through file operations that `set_faults`
  // then makes fail (so the load itself reads as usual), and saves it.
  void save_with_faults(Screen& screen, Party& party, const std::function<void(FaultyFileOps&)>& set_faults) {
    FaultyFileOps files;
    App app{screen, party, files};
    load_and_edit(app);
    set_faults(files);
    save_party(app);
  }
};

TEST_F(SaveParty, KeepsEveryByteButTheEditedOnes) {
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  TestApp t;
  load_and_edit(t.app);
  // A sequence of edits elsewhere that puts each value back.
  t.party.image.quest_items.set(t.party.image.quest_items.get() ^ 0x0001);
  t.party.image.quest_items.set(t.party.image.quest_items.get() ^ 0x0001);
  save_party(t.app);

  Bytes expected = original;
  expected[0x144] = 1234 & 0xFF;
  expected[0x145] = 1234 >> 8;
  EXPECT_EQ(read_file("party.sav"), expected);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done", "alert", "done"}));
}

TEST_F(SaveParty, ShortAndLongFilesAreWrittenBackAs502Bytes) {
  for (const std::size_t length : {std::size_t{0}, kShortPartyLength, kLongPartyLength}) {
    SCOPED_TRACE(length);
    PartyOptions options;
    options.file_length = length;
    write_file("party.sav", make_party_file(options));
    TestApp t;
    load_and_edit(t.app);
    save_party(t.app);
    const Bytes saved = read_file("party.sav");
    ASSERT_EQ(saved.size(), kPartyFileSize);
    EXPECT_EQ(saved, image_bytes(t.party.image));
    if (length < kPartyFileSize) {
      EXPECT_EQ(saved.back(), 0);
    }
  }
}

TEST_F(SaveParty, InterruptedAndOneByteWritesStillWriteEverything) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  save_with_faults(t.screen, t.party, [](FaultyFileOps& files) { files.trickle = true; });
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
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
    save_party(t.app);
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
    save_party(t.app);
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    ::unlink("party.sav");
  }
}

TEST_F(SaveParty, ATemporaryNameAlreadyTakenIsLeftAloneAndAnotherUsed) {
  write_file("party.sav", make_party_file({}));
  const std::string taken = temporary_name_beside("party.sav", 0);
  write_file(taken, {1, 2, 3});
  TestApp t;
  load_and_edit(t.app);
  save_party(t.app);
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  EXPECT_EQ(read_file(taken), (Bytes{1, 2, 3}));
  EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", taken}));
}

// Every step of the save made to fail in turn, on the unnamed new file and
// on the named one made where unnamed files are refused.
TEST_F(SaveParty, EachFailingStepLeavesTheOldFileWholeAndSaysWhy) {
  using Step = FaultyFileOps::Step;
  struct Case {
    const char* step;
    Step fail_at;
    int error;
    const char* reason;  // on stderr after "varnethil: party.sav: "
    bool named = false;
    bool trickle = false;
  };
  const Case cases[] = {
      {"directory open", Step::kOpenDirectory, EACCES, "Permission denied"},
      {"unnamed create", Step::kUnnamed, EDQUOT, "Disk quota exceeded"},
      {"write", Step::kWrite, ENOSPC, "No space left on device"},
      {"fchown", Step::kFchown, EPERM, "would change the file's owner"},
      {"fchmod", Step::kFchmod, EPERM, "would change the file's mode"},
      {"fsync", Step::kFsync, EIO, "Input/output error"},
      {"link", Step::kLink, EIO, "Input/output error"},
      {"close", Step::kClose, EIO, "Input/output error"},
      {"rename", Step::kRename, EXDEV, "Invalid cross-device link"},
      {"rename after trickled writes", Step::kRename, EIO, "Input/output error", false, true},
      {"named create", Step::kCreate, EACCES, "Permission denied", true},
      {"named write", Step::kWrite, ENOSPC, "No space left on device", true},
      {"named fchown", Step::kFchown, EPERM, "would change the file's owner", true},
      {"named fchmod", Step::kFchmod, EPERM, "would change the file's mode", true},
      {"named fsync", Step::kFsync, EIO, "Input/output error", true},
      {"named close", Step::kClose, EIO, "Input/output error", true},
      {"named rename", Step::kRename, EXDEV, "Invalid cross-device link", true},
  };
  const Bytes original = make_party_file({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    write_file("party.sav", original);
    ASSERT_EQ(::chmod("party.sav", 0640), 0);
    HeadlessBackend backend;
    Screen screen{backend};
    Party party;
    try {
      save_with_faults(screen, party, [&](FaultyFileOps& files) {
        files.fail_at = c.fail_at;
        files.error = c.error;
        files.trickle = c.trickle;
        if (c.named) files.unnamed_refusal = EOPNOTSUPP;
      });
      ADD_FAILURE() << "save_party returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 1);
      EXPECT_EQ(end.out, "\nCannot create saved game file.\n");
      EXPECT_EQ(end.err, std::string("varnethil: party.sav: ") + c.reason + "\n");
    }
    EXPECT_EQ(read_file("party.sav"), original);
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
    EXPECT_EQ(tone_names(backend), (Tones{"alert", "done", "alert"}));
    EXPECT_FALSE(signal_blocked(SIGINT));
    EXPECT_FALSE(signal_blocked(SIGTERM));
  }
}

// Each error with which a file system turns unnamed files down sends the
// save to a named temporary file; it saves as well, leaving nothing beside.
TEST_F(SaveParty, AFileSystemWithoutUnnamedFilesGetsANamedTemporary) {
  for (const int refusal : {EOPNOTSUPP, EISDIR, EINVAL, ENOENT}) {
    SCOPED_TRACE(std::strerror(refusal));
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chmod("party.sav", 0604), 0);
    TestApp t;
    save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) { files.unnamed_refusal = refusal; });
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
}

// The new file is in place, only the directory could not be flushed: the
// save stands, the program ends at once with status 0 and says so.
TEST_F(SaveParty, AFailedDirectoryFlushKeepsTheSaveAndWarns) {
  write_file("party.sav", make_party_file({}));
  HeadlessBackend backend;
  Screen screen{backend};
  Party party;
  try {
    save_with_faults(screen, party, [](FaultyFileOps& files) { files.fail_at = FaultyFileOps::Step::kDirectoryFsync; });
    ADD_FAILURE() << "save_party returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(end.out, "");
    EXPECT_EQ(end.err, "varnethil: party.sav: may not be durable: Input/output error\n");
  }
  EXPECT_EQ(read_file("party.sav"), image_bytes(party.image));
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  EXPECT_EQ(tone_names(backend), (Tones{"alert", "done", "alert", "done"}));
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
    save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      if (named) files.unnamed_refusal = EOPNOTSUPP;
    });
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
  save_party(t.app);
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  std::set<std::string> expected(std::begin(kept), std::end(kept));
  expected.insert("party.sav");
  EXPECT_EQ(names_in(), expected);
}

// Checks the signal mask at each step from the first write to the rename,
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
  int close(int fd) override {
    check();
    return PosixFileOps::close(fd);
  }
  int linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) override {
    check();
    return PosixFileOps::linkat(from_directory_fd, from, to_directory_fd, to, flags);
  }
  int renameat(int from_directory_fd, const char* from, int to_directory_fd, const char* to) override {
    check();
    watching = false;
    return PosixFileOps::renameat(from_directory_fd, from, to_directory_fd, to);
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
  save_party(app);

  EXPECT_TRUE(files.held_throughout);
  EXPECT_FALSE(files.delivered_early);
  EXPECT_TRUE(SignalWatchingFileOps::terminated) << "the held signal was never delivered";
  EXPECT_FALSE(signal_blocked(SIGTERM));
  EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
  sigaction(SIGTERM, &previous, nullptr);
}

// Runs a load, an edit and a save in a child process with setup applied
// first. The child's status: 0 when the save ended the program with status
// 1, the create message, the terminal given back, no done tone after the
// alert and the path with reason on stderr; 10 + n for the n-th of those
// that did not hold.
int save_in_child(void (*setup)(), const std::string& reason) {
  const pid_t child = ::fork();
  if (child == 0) {
    setup();
    TestApp t;
    try {
      load_party(t.app);
      t.party.image.gold.set(1234);
      save_party(t.app);
      ::_exit(10);
    } catch (const ProgramEnd& end) {
      if (end.status != 1) ::_exit(11);
      if (end.out != "\nCannot create saved game file.\n") ::_exit(12);
      if (end.err != "varnethil: party.sav: " + reason + "\n") ::_exit(15);
    }
    if (tone_names(t.backend) != Tones{"alert", "done", "alert"}) ::_exit(14);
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
    save_with_faults(t.screen, t.party, [&](FaultyFileOps& files) {
      if (c.named) files.unnamed_refusal = EOPNOTSUPP;
    });
    struct stat info {};
    ASSERT_EQ(::stat("party.sav", &info), 0);
    EXPECT_EQ(info.st_uid, c.owner);
    EXPECT_EQ(info.st_gid, c.group);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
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
// before its mode is set; with no umask it starts with that mode exactly.
TEST_F(SaveParty, TheNewFileStartsWithTheOldMode) {
  const mode_t previous_umask = ::umask(0);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed");
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chmod("party.sav", 0600), 0);
    TestApp t;
    ModeWatchingFileOps files;
    App app{t.screen, t.party, files};
    load_and_edit(app);
    if (named) files.unnamed_refusal = EOPNOTSUPP;
    save_party(app);
    EXPECT_TRUE(files.written);
    EXPECT_EQ(files.mode_at_first_write, 0600u);
  }
  ::umask(previous_umask);
}

// A group-writable file that someone else owns: its group may write it, but
// a new file of theirs would belong to them, so the save is refused.
TEST_F(SaveParty, AFileOfAnotherOwnerIsNotGivenAway) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  ASSERT_EQ(::chown("party.sav", 0, 65534), 0);
  ASSERT_EQ(::chmod("party.sav", 0664), 0);
  ASSERT_EQ(::chmod(".", 0777), 0);
  EXPECT_EQ(save_in_child(become_nobody, "would change the file's owner"), 0);
  EXPECT_EQ(read_file("party.sav"), original);
  struct stat info {};
  ASSERT_EQ(::stat("party.sav", &info), 0);
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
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

// A small tmpfs filled to the last block. Needs the right to mount.
TEST_F(SaveParty, AFullDiskLeavesTheOldFileWhole) {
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

  TestApp t;
  load_and_edit(t.app);
  bool exited = false;
  try {
    save_party(t.app);
  } catch (const ProgramEnd& end) {
    exited = end.status == 1;
    EXPECT_EQ(end.out, "\nCannot create saved game file.\n");
    EXPECT_EQ(end.err, "varnethil: party.sav: No space left on device\n");
  }
  EXPECT_TRUE(exited);
  EXPECT_EQ(read_file("party.sav"), original);
  EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", "filler"}));
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done", "alert"}));

  ASSERT_EQ(::chdir(".."), 0);
  EXPECT_EQ(::umount("disk"), 0);
}

}  // namespace
}  // namespace varnethil
