// Writing party.sav back: every byte kept, links and permission bits kept,
// and every failure leaving the old file whole with nothing left beside it.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>

#include "party/party_file.h"
#include "party/replace_file.h"
#include "party/scratch_directory.h"
#include "party/tone_names.h"
#include "support/test_app.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::FaultyFileOps;
using testing::image_bytes;
using testing::TestApp;
using testing::tone_names;
using Tones = std::vector<std::string>;

// Records when the terminal is given back relative to what is printed.
class OrderRecordingBackend : public HeadlessBackend {
 public:
  std::vector<std::string> events;
  void release_terminal() override {
    events.push_back("release");
    HeadlessBackend::release_terminal();
  }
  void write_stdout(std::string_view text) override {
    events.push_back("print");
    HeadlessBackend::write_stdout(text);
  }
  void write_stderr(std::string_view text) override {
    events.push_back("reason");
    HeadlessBackend::write_stderr(text);
  }
};

bool signal_blocked(int signal) {
  sigset_t mask;
  sigprocmask(SIG_SETMASK, nullptr, &mask);
  return sigismember(&mask, signal) == 1;
}

class SaveParty : public testing::ScratchDirectoryTest {
 protected:
  // Loads the generated party from party.sav and changes its gold.
  void load_and_edit(App& app) {
    load_party(app);
    app.party.image.gold.set(1234);
    app.party.changes_made = true;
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
  EXPECT_EQ(t.backend.stdout_text(), "");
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
  FaultyFileOps files;
  App app{t.screen, t.party, files};
  load_and_edit(app);
  files.trickle = true;
  save_party(app);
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

// Every step of the save made to fail in turn.
TEST_F(SaveParty, EachFailingStepLeavesTheOldFileWholeAndNothingBeside) {
  struct Case {
    const char* step;
    FaultyFileOps::Step fail_at;
    int error;
    bool trickle;
  };
  const Case cases[] = {
      {"create", FaultyFileOps::Step::kCreate, EACCES, false},
      {"write", FaultyFileOps::Step::kWrite, ENOSPC, false},
      {"fsync", FaultyFileOps::Step::kFsync, EIO, false},
      {"close", FaultyFileOps::Step::kClose, EIO, false},
      {"rename", FaultyFileOps::Step::kRename, EXDEV, false},
      {"rename after trickled writes", FaultyFileOps::Step::kRename, EIO, true},
  };
  const Bytes original = make_party_file({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    write_file("party.sav", original);
    OrderRecordingBackend backend;
    Screen screen{backend};
    Party party;
    FaultyFileOps files;
    App app{screen, party, files};
    load_and_edit(app);
    files.fail_at = c.fail_at;
    files.error = c.error;
    files.trickle = c.trickle;
    try {
      save_party(app);
      ADD_FAILURE() << "save_party returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(read_file("party.sav"), original);
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
    EXPECT_EQ(backend.stdout_text(), "\nCannot create saved game file.\n");
    EXPECT_EQ(backend.stderr_text(), "varnethil: party.sav: " + std::string(std::strerror(c.error)) + "\n");
    EXPECT_EQ(backend.events, (std::vector<std::string>{"release", "print", "reason"}));
    EXPECT_EQ(tone_names(backend), (Tones{"alert", "done", "alert"}));
    EXPECT_FALSE(signal_blocked(SIGINT));
    EXPECT_FALSE(signal_blocked(SIGTERM));
  }
}

// Checks the signal mask at each step from the first write to the rename,
// and sends itself SIGTERM in the middle of the write.
class SignalWatchingFileOps : public PosixFileOps {
 public:
  bool held_throughout = true;
  bool delivered_early = false;
  static volatile std::sig_atomic_t terminated;

  ssize_t write(int fd, const void* buffer, std::size_t size) override {
    check();
    ::raise(SIGTERM);
    return PosixFileOps::write(fd, buffer, size);
  }
  int fsync(int fd) override {
    check();
    return PosixFileOps::fsync(fd);
  }
  int close(int fd) override {
    check();
    return PosixFileOps::close(fd);
  }
  int rename(const char* from, const char* to) override {
    check();
    watching = false;  // the directory flush that follows needs nothing held
    return PosixFileOps::rename(from, to);
  }
  bool watching = false;

 private:
  void check() {
    if (!watching) return;
    held_throughout = held_throughout && signal_blocked(SIGINT) && signal_blocked(SIGTERM) && signal_blocked(SIGHUP);
    delivered_early = delivered_early || terminated;
  }
};
volatile std::sig_atomic_t SignalWatchingFileOps::terminated = 0;

TEST_F(SaveParty, TerminatingSignalsAreHeldUntilTheFileIsInPlace) {
  write_file("party.sav", make_party_file({}));
  struct sigaction on_term {}, previous {};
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
    } catch (const ProgramExit& exit) {
      if (exit.status != 1) ::_exit(11);
    }
    if (t.backend.stdout_text() != "\nCannot create saved game file.\n") ::_exit(12);
    if (!t.backend.released()) ::_exit(13);
    if (tone_names(t.backend) != Tones{"alert", "done", "alert"}) ::_exit(14);
    if (t.backend.stderr_text() != "varnethil: party.sav: " + reason + "\n") ::_exit(15);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

// The limit holds for root too; SIGXFSZ would kill the program unless the
// save ignores it.
TEST_F(SaveParty, AFileSizeLimitLeavesTheOldFileWhole) {
  const Bytes original = make_party_file({});
  write_file("party.sav", original);
  EXPECT_EQ(save_in_child([] {
              struct rlimit limit {100, 100};
              ::setrlimit(RLIMIT_FSIZE, &limit);
            }, "File too large"),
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
  EXPECT_EQ(save_in_child([] {
              if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(20);
            }, "Permission denied"),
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
  } catch (const ProgramExit& exit) {
    exited = exit.status == 1;
  }
  EXPECT_TRUE(exited);
  EXPECT_EQ(t.backend.stdout_text(), "\nCannot create saved game file.\n");
  EXPECT_EQ(t.backend.stderr_text(), "varnethil: party.sav: No space left on device\n");
  EXPECT_EQ(read_file("party.sav"), original);
  EXPECT_EQ(names_in(), (std::set<std::string>{"party.sav", "filler"}));
  EXPECT_EQ(tone_names(t.backend), (Tones{"alert", "done", "alert"}));

  ASSERT_EQ(::chdir(".."), 0);
  EXPECT_EQ(::umount("disk"), 0);
}

}  // namespace
}  // namespace varnethil
