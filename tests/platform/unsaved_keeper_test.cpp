// The keeper on descriptors of the test's own: what it writes, where, under
// which name, and the one line it prints; then in a child process, as the
// handler of a signal from outside runs it.
#include "platform/unsaved_keeper.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/write_all.h"
#include "platform/terminal/terminal_signals.h"
#include "support/scratch_directory.h"

namespace varnethil::unsaved_keeper {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

constexpr std::size_t kSize = 502;

class UnsavedKeeper : public testing::ScratchDirectoryTest {
 public:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    for (std::size_t i = 0; i < kSize; ++i) saved[i] = static_cast<std::uint8_t>(i * 7);
    image = saved;
    fs::create_directory("here");
    fs::create_directory("home");
    here = ::open("here", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    home = ::open("home", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(here, 0);
    ASSERT_GE(home, 0);
    ASSERT_EQ(::pipe(messages), 0);
    ASSERT_EQ(::fcntl(messages[0], F_SETFL, O_NONBLOCK), 0);
  }
  void TearDown() override {
    disarm();
    for (const int fd : {here, home, tail, messages[0], messages[1]})
      if (fd >= 0) ::close(fd);
    ScratchDirectoryTest::TearDown();
  }

  // The party file beside the kept one: the saved bytes and `extra` after them.
  void with_tail(const Bytes& extra) {
    Bytes file(saved.begin(), saved.end());
    file.insert(file.end(), extra.begin(), extra.end());
    write_file("here/party.sav", file);
    tail = ::open("here/party.sav", O_RDONLY | O_CLOEXEC);
    tail_size = extra.size();
  }

  // The names the party layer gives: NAME.save to NAME.save.99, and hidden
  // temporaries.
  static Names names_for(const std::string& name) {
    Names names;
    for (int index = 0; index < 100; ++index)
      names.kept.push_back(name + ".save" + (index > 0 ? "." + std::to_string(index) : ""));
    for (int attempt = 0; attempt < 3; ++attempt) names.temporaries.push_back("." + name + std::to_string(attempt));
    return names;
  }
  void arm_now(const std::string& name = "party.sav", bool with_home = true) {
    arm(Edits{.image = image.data(), .saved = saved.data(), .size = kSize, .tail_fd = tail, .tail_size = tail_size},
        Place{.directory_fd = here, .prefix = "here/", .note = "; beside"},
        Place{.directory_fd = with_home ? home : -1, .prefix = "/home/ann/", .note = ""}, names_for(name),
        NameCharset::kUtf8);
  }
  void arm_and_keep(const std::string& name = "party.sav", bool with_home = true) {
    arm_now(name, with_home);
    (void)write_all(messages[1], keep());
  }

  std::string printed() {
    char text[1024];
    const ssize_t got = ::read(messages[0], text, sizeof text);
    return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
  }

  Bytes image_bytes() const { return Bytes(image.begin(), image.end()); }

  static mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  std::array<std::uint8_t, kSize> saved{};
  std::array<std::uint8_t, kSize> image{};
  int here = -1, home = -1, tail = -1;
  std::uint64_t tail_size = 0;
  int messages[2] = {-1, -1};
};

TEST_F(UnsavedKeeper, NothingChangedWritesAndPrintsNothing) {
  arm_and_keep();
  EXPECT_TRUE(names_in("here").empty());
  EXPECT_TRUE(names_in("home").empty());
  EXPECT_EQ(printed(), "");
}

TEST_F(UnsavedKeeper, WritesTheImageAndTheTailOwnerOnly) {
  // Longer than one piece of the copy, so the tail goes over in several.
  Bytes extra(20000);
  for (std::size_t i = 0; i < extra.size(); ++i) extra[i] = static_cast<std::uint8_t>(i % 251);
  with_tail(extra);
  image[0x140] ^= 0xFF;
  ::umask(022);
  arm_and_keep();
  Bytes expected = image_bytes();
  expected.insert(expected.end(), extra.begin(), extra.end());
  EXPECT_EQ(read_file("here/party.sav.save"), expected);
  EXPECT_EQ(mode_of("here/party.sav.save"), 0600u);
  EXPECT_EQ(printed(), "varnethil: the unsaved changes are in here/party.sav.save; beside\n");
}

// A tail with holes is kept with the same holes.
TEST_F(UnsavedKeeper, ASparseTailIsKeptSparse) {
  with_tail(Bytes(100, 0xAB));
  ASSERT_EQ(::truncate("here/party.sav", 16 << 20), 0);
  tail_size = (16 << 20) - kSize;
  image[3] ^= 1;
  arm_and_keep();
  Bytes expected = image_bytes();
  expected.insert(expected.end(), 100, 0xAB);
  expected.resize(16 << 20);
  EXPECT_EQ(read_file("here/party.sav.save"), expected);
  struct stat kept {
  }, source{};
  ASSERT_EQ(::stat("here/party.sav.save", &kept), 0);
  ASSERT_EQ(::stat("here/party.sav", &source), 0);
  EXPECT_LE(kept.st_blocks, source.st_blocks);
}

// A file cut short since it was read: what it still has is kept.
TEST_F(UnsavedKeeper, TailCutShortSinceLoadKeepsWhatIsLeft) {
  with_tail(Bytes(100, 0xAB));
  ASSERT_EQ(::truncate("here/party.sav", kSize + 40), 0);
  image[3] ^= 1;
  arm_and_keep();
  Bytes expected = image_bytes();
  expected.insert(expected.end(), 40, 0xAB);
  EXPECT_EQ(read_file("here/party.sav.save"), expected);
}

// Names already there are never opened: the next free one is taken, and a
// link under a taken name is left alone.
TEST_F(UnsavedKeeper, TakesTheFirstFreeName) {
  struct Case {
    int taken;  // party.sav.save, then .save.1 ... up to this many
    const char* kept;
  };
  for (const Case c : {Case{1, "party.sav.save.1"}, Case{2, "party.sav.save.2"}, Case{10, "party.sav.save.10"},
                       Case{99, "party.sav.save.99"}}) {
    SCOPED_TRACE(c.kept);
    fs::remove_all("here");
    fs::create_directory("here");
    ::close(here);
    here = ::open("here", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    write_file("here/party.sav.save", Bytes{1, 2, 3});
    if (c.taken > 1) {
      ASSERT_EQ(::symlink("../victim", "here/party.sav.save.1"), 0);
    }
    for (int n = 2; n < c.taken; ++n) write_file("here/party.sav.save." + std::to_string(n), Bytes{});
    image[10] = static_cast<std::uint8_t>(saved[10] + 1);
    arm_and_keep();
    EXPECT_EQ(read_file(std::string("here/") + c.kept), image_bytes());
    EXPECT_EQ(read_file("here/party.sav.save"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fs::exists("victim"));
    EXPECT_EQ(printed(), std::string("varnethil: the unsaved changes are in here/") + c.kept + "; beside\n");
  }
}

TEST_F(UnsavedKeeper, AllNamesTakenGoesHomeOrSaysSo) {
  write_file("here/party.sav.save", Bytes{});
  for (int n = 1; n < 100; ++n) write_file("here/party.sav.save." + std::to_string(n), Bytes{});
  image[0] ^= 1;
  arm_and_keep();
  EXPECT_EQ(read_file("home/party.sav.save"), image_bytes());
  EXPECT_EQ(printed(), "varnethil: the unsaved changes are in /home/ann/party.sav.save\n");

  fs::remove("home/party.sav.save");
  arm_and_keep("party.sav", false);
  EXPECT_TRUE(names_in("home").empty());
  EXPECT_EQ(printed(),
            "varnethil: the unsaved changes could not be kept: the names party.sav.save to party.sav.save.99 are all "
            "taken\n");
}

// The names the line shows are quoted; the file gets the name as it is.
TEST_F(UnsavedKeeper, NameFromOutsideIsQuotedInTheLine) {
  image[0] ^= 1;
  arm_and_keep("a\x1b]2;owned\x07");
  EXPECT_EQ(read_file("here/a\x1b]2;owned\x07.save"), image_bytes());
  EXPECT_EQ(printed(), "varnethil: the unsaved changes are in $'here/a\\e]2;owned\\x07.save'; beside\n");
}

// Whatever goes wrong beside the file, the home directory is tried: here a
// directory removed since the load. With no home, the reason from beside.
TEST_F(UnsavedKeeper, AnyFailureBesideGoesHome) {
  fs::remove_all("here");  // the descriptor is left on a removed directory
  image[0] ^= 1;
  arm_and_keep();
  EXPECT_EQ(read_file("home/party.sav.save"), image_bytes());
  EXPECT_EQ(printed(), "varnethil: the unsaved changes are in /home/ann/party.sav.save\n");

  arm_and_keep("party.sav", false);
  EXPECT_EQ(printed(), "varnethil: the unsaved changes could not be kept: No such file or directory\n");
}

// The party's directory moved while the program ran, and another took its
// name: the file goes to the moved one, and the line says where that is now.
TEST_F(UnsavedKeeper, MovedDirectoryIsNamedAsItIsNow) {
  fs::rename("here", "moved");
  fs::create_directory("here");
  image[0] ^= 1;
  arm_now();
  fs::rename("moved", "moved again");
  (void)write_all(messages[1], keep());
  EXPECT_EQ(read_file("moved again/party.sav.save"), image_bytes());
  EXPECT_TRUE(names_in("here").empty());
  EXPECT_EQ(printed(), "varnethil: the unsaved changes are in " + fs::canonical(".").string() +
                           "/moved again/party.sav.save; beside\n");
}

TEST_F(UnsavedKeeper, HomeOnlyWhenAbsoluteAndOwned) {
  const char* before = std::getenv("HOME");
  const std::string kept_home = before != nullptr ? before : "";
  struct Case {
    std::string home;
    bool usable;
  };
  for (const Case& c : {Case{path() + "/home", true}, Case{path() + "/home/", true}, Case{"home", false},
                        Case{path() + "/missing", false}, Case{path() + "/here/../home", true}, Case{"", false}}) {
    SCOPED_TRACE(c.home);
    ::setenv("HOME", c.home.c_str(), 1);
    const Place place = open_home();
    EXPECT_EQ(place.directory_fd >= 0, c.usable);
    if (c.usable) {
      EXPECT_EQ(place.prefix.back(), '/');
    }
    if (place.directory_fd >= 0) ::close(place.directory_fd);
  }
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("home", 65534, 65534), 0);
    ::setenv("HOME", (path() + "/home").c_str(), 1);
    EXPECT_LT(open_home().directory_fd, 0) << "a home directory another user owns";
  }
  if (before != nullptr)
    ::setenv("HOME", kept_home.c_str(), 1);
  else
    ::unsetenv("HOME");
}

// ---------------------------------------------------------------------------
// As the handler runs it, in a child that then ends by the signal.

// The child's wait status, the child running body with the program's
// handlers installed.
// Forks a child that installs the program's handlers, arms the keeper with
// its line going to stderr_fd, and raises the signal. Gives the child's pid.
pid_t raise_in_child(UnsavedKeeper& test, int signal_number, int stderr_fd) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(stderr_fd, STDERR_FILENO);
    ::signal(signal_number, SIG_DFL);  // as a shell starts a program: not ignored
    terminal_signals::install();
    test.arm_now();
    ::raise(signal_number);
    ::_exit(0);
  }
  return child;
}

int wait_status(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Looks until `holds` does, for up to ten seconds; whether it came to hold.
template <typename Condition>
bool comes_to_hold(Condition holds) {
  for (int looks = 0; looks < 10000; ++looks) {
    if (holds()) return true;
    ::usleep(1000);
  }
  return holds();
}

// A pipe whose buffer is full, its write end blocking, so that a write to it
// waits until the read end is drained or closed.
void make_full_pipe(int (&full)[2]) {
  ASSERT_EQ(::pipe(full), 0);
  ASSERT_EQ(::fcntl(full[1], F_SETFL, O_NONBLOCK), 0);
  const std::string block(4096, 'x');
  while (::write(full[1], block.data(), block.size()) > 0) {
  }
  ASSERT_EQ(::fcntl(full[1], F_SETFL, 0), 0);
}

// Whether the process is blocked in a write to its descriptor fd (the
// call's number and first argument in /proc/PID/syscall).
bool blocked_writing(pid_t pid, int fd) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string first;
  if (!(file >> number >> first)) return false;
  return number == SYS_write && std::stol(first, nullptr, 16) == fd;
}

// Whether the signal waits, pending, for the process (in /proc/PID/status).
bool pending(pid_t pid, int signal_number) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  unsigned long long signals = 0;
  for (std::string line; std::getline(file, line);)
    if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) signals |= std::stoull(line.substr(7), nullptr, 16);
  return (signals >> (signal_number - 1) & 1) != 0;
}

TEST_F(UnsavedKeeper, SignalFromOutsideKeepsThenEndsByIt) {
  image[0] ^= 1;
  // No core file from the QUIT case in the scratch directory.
  const rlimit no_core{0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
  for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGPIPE, SIGRTMIN}) {
    SCOPED_TRACE(signal_number);
    fs::remove("here/party.sav.save");
    const int status = wait_status(raise_in_child(*this, signal_number, messages[1]));
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(read_file("here/party.sav.save"), image_bytes());
    EXPECT_EQ(printed(), "varnethil: the unsaved changes are in here/party.sav.save; beside\n");
  }
}

// A fault may have damaged the memory the edits are in: nothing is written.
TEST_F(UnsavedKeeper, FaultKeepsNothing) {
  image[0] ^= 1;
  const rlimit no_core{0, 0};
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &no_core), 0);
  const int status = wait_status(raise_in_child(*this, SIGSEGV, messages[1]));
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_TRUE(names_in("here").empty());
  EXPECT_EQ(printed(), "");
}

// A second signal while the first is being handled (a hang-up comes from the
// terminal and again from the shell) waits: the handler finishes and the
// program ends by the first. The handler is held up writing its line into a
// full pipe while the second comes.
TEST_F(UnsavedKeeper, SecondSignalWaitsForTheFirst) {
  image[0] ^= 1;
  int full[2];
  ASSERT_NO_FATAL_FAILURE(make_full_pipe(full));
  const pid_t child = raise_in_child(*this, SIGTERM, full[1]);
  ::close(full[1]);
  ASSERT_TRUE(comes_to_hold([&] { return blocked_writing(child, STDERR_FILENO); })) << "never held up writing its line";
  ASSERT_EQ(::kill(child, SIGHUP), 0);
  ASSERT_TRUE(comes_to_hold([&] { return pending(child, SIGHUP); })) << "the hang-up was not left waiting";
  char drained[65536];
  std::string tail_of_pipe;
  for (ssize_t got; (got = ::read(full[0], drained, sizeof drained)) > 0;)
    tail_of_pipe.append(drained, static_cast<std::size_t>(got));
  ::close(full[0]);
  const int status = wait_status(child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(tail_of_pipe.ends_with("varnethil: the unsaved changes are in here/party.sav.save; beside\n"));
  EXPECT_EQ(read_file("here/party.sav.save"), image_bytes());
}

// The edits are kept before the terminal is given back: a terminal whose
// output is held up (here a full pipe that the restore bytes cannot enter)
// cannot hold up the keep.
TEST_F(UnsavedKeeper, KeptBeforeTheTerminalIsGivenBack) {
  image[0] ^= 1;
  int full[2];
  ASSERT_NO_FATAL_FAILURE(make_full_pipe(full));
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(full[0]);
    ::signal(SIGTERM, SIG_DFL);
    terminal_signals::install();
    terminal_signals::arm(full[1], termios{}, "restore");
    arm_now();
    ::raise(SIGTERM);
    ::_exit(0);
  }
  ::close(full[1]);
  EXPECT_TRUE(comes_to_hold([&] { return blocked_writing(child, full[1]); }))
      << "never held up giving the terminal back";
  EXPECT_TRUE(fs::exists("here/party.sav.save")) << "nothing kept while the terminal's output is held up";
  ::close(full[0]);  // the write fails, and the handler goes on to the end
  const int status = wait_status(child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(read_file("here/party.sav.save"), image_bytes());
}

}  // namespace
}  // namespace varnethil::unsaved_keeper
