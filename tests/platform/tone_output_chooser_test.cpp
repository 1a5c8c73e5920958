// Which tone output the program picks, driven by made-up environments and
// by sockets in a private directory standing in for a sound server.

#include "platform/sound/tone_output_chooser.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/sound/sound_server_probe.h"

namespace varnethil {
namespace {

namespace fs = std::filesystem;

// Checks which tone output is chosen for a given environment, and how server addresses are parsed
// and probed. The fixture gives each test a private runtime directory and an environment to fill
// in by hand; real unix sockets in that directory play the sound server. Its choose() runs the
// chooser with a fake connector, which records the server it was asked for, and returns the name
// of the output chosen. Tests thus see both the choice and whether a connection was tried. The
// address tests at the end need no fixture.
class NullWriter : public RawTerminalWriter {
 public:
  void write_raw(std::string_view) override {}
};

// Only the fake connector makes this, so the name "pulse" in a result means that the connector was
// called and its output was accepted.
class FakeServerOutput : public ToneOutput {
 public:
  std::string_view name() const override { return "pulse"; }
  void start(double, int) override {}
  void stop() override {}
};

// A unix socket at `path`: listening (a server), bound and closed (left
// behind by a server that died), or absent.
class UnixSocket {
 public:
  enum State { kListening, kStale };
  // Binding creates the socket file, so the parent directories must exist first. Failures are
  // reported with EXPECT because the ASSERT macros return from the function, which a constructor
  // does not allow.
  UnixSocket(const fs::path& path, State state) {
    fs::create_directories(path.parent_path());
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed structure supplies the
    // terminator. The path has to fit, as a longer one would be cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    if (state == kListening) {
      // Nobody ever calls accept: the kernel completes connections into the backlog, so a client
      // connects successfully and then hears nothing.
      EXPECT_EQ(listen(fd_, 4), 0);
    } else {
      // Closing does not remove the file. The path stays behind, and connecting to it is refused.
      close(fd_);
      fd_ = -1;
    }
  }
  // Leaves the socket file in place; the fixture removes it with the whole directory, and a test
  // that reuses the path sooner must remove it itself.
  ~UnixSocket() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
};

class ToneOutputChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnethil-sound-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the pattern holds the real path
    // afterwards. A fatal failure here keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    env_.xdg_runtime_dir = dir_.string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path native_socket() const { return dir_ / "pulse" / "native"; }

  // Chooses with a connector that accepts every server and records the call.
  std::string choose() {
    // Cleared on every call, so after several choices it tells only about the last one.
    connected_to_.reset();
    const auto before = std::chrono::steady_clock::now();
    const SoundServerConnector connect = [&](const std::string& server, RawTerminalWriter&,
                                             std::chrono::steady_clock::time_point deadline) {
      connected_to_ = server;
      // The time allowed is counted from before the chooser started, so whatever it spends before
      // connecting must come out of the same budget.
      EXPECT_LE(deadline, before + kSoundServerBudget);
      // A null result stands for a server that accepts the connection but will not serve. Both
      // branches are spelled as the same pointer type so that the conditional has one.
      return server_serves_ ? std::make_unique<FakeServerOutput>() : std::unique_ptr<FakeServerOutput>();
    };
    auto output = choose_tone_output(env_, writer_, connect);
    // Copied into a string because the output, which the view may point into, is destroyed on
    // return.
    return std::string(output->name());
  }

  fs::path dir_;
  SoundEnvironment env_;
  NullWriter writer_;
  // Empty when the connector was not called, which differs from a call that gave no output.
  std::optional<std::string> connected_to_;
  bool server_serves_ = true;
};

TEST_F(ToneOutputChooser, LinuxConsoleUsesItsOwnBellEvenWithAServer) {
  UnixSocket server(native_socket(), UnixSocket::kListening);
  env_.on_virtual_console = true;
  env_.console = true;
  EXPECT_EQ(choose(), "console");
  EXPECT_FALSE(connected_to_);
  // A console whose TERM says otherwise (a multiplexer on it) may not take the codes.
  env_.console = false;
  // Still on the virtual console, but without the matching flag, so the choice moves on to the
  // listening server.
  EXPECT_EQ(choose(), "pulse");
}

TEST_F(ToneOutputChooser, LinuxTermOffTheConsoleIsNotTheConsole) {
  env_.console = true;
  env_.on_virtual_console = false;
  EXPECT_EQ(choose(), "bell");
}

TEST_F(ToneOutputChooser, AnsweringServerWithoutSshIsUsed) {
  UnixSocket server(native_socket(), UnixSocket::kListening);
  EXPECT_EQ(choose(), "pulse");
  EXPECT_EQ(connected_to_, "unix:" + native_socket().string());
}

TEST_F(ToneOutputChooser, PulseServerVariableNamesTheServer) {
  const fs::path elsewhere = dir_ / "elsewhere" / "socket";
  UnixSocket server(elsewhere, UnixSocket::kListening);
  // A prefixed path, a bare path, and a list whose first entry is a host name that has to be
  // passed over. Nothing listens in the runtime directory, so "pulse" can only come from the
  // variable.
  for (const std::string& value :
       {"unix:" + elsewhere.string(), elsewhere.string(), "needs-a-lookup.example " + elsewhere.string()}) {
    env_.pulse_server = value;
    EXPECT_EQ(choose(), "pulse") << value;
    EXPECT_EQ(connected_to_, "unix:" + elsewhere.string()) << value;
  }
}

TEST_F(ToneOutputChooser, PulseServerVariableWinsOverTheRuntimeDirectory) {
  UnixSocket server(native_socket(), UnixSocket::kListening);
  // The variable names a path that does not exist while a good server listens at the usual place;
  // there is no falling back to it.
  env_.pulse_server = (dir_ / "nothing-here").string();
  EXPECT_EQ(choose(), "bell");
  EXPECT_FALSE(connected_to_);
}

TEST_F(ToneOutputChooser, SshSessionRingsTheBellRatherThanSoundFarAway) {
  UnixSocket server(native_socket(), UnixSocket::kListening);
  env_.ssh_connection = "10.0.0.1 50000 10.0.0.2 22";
  EXPECT_EQ(choose(), "bell");
  // Cleared so that the second choice depends on the SSH terminal variable alone.
  env_.ssh_connection.clear();
  env_.ssh_tty = "/dev/pts/3";
  EXPECT_EQ(choose(), "bell");
  EXPECT_FALSE(connected_to_);
}

TEST_F(ToneOutputChooser, SoundVariableOverridesEverything) {
  UnixSocket server(native_socket(), UnixSocket::kListening);
  struct Case {
    const char* value;
    bool console;
    const char* chosen;
  };
  // With the server listening, the automatic choice would be "pulse", or "console" in the rows
  // with console set, so each other name proves that the variable won. BELL and Flash show that
  // case does not matter.
  const Case cases[] = {
      {"bell", false, "bell"},  {"BELL", false, "bell"},  {"bell", true, "bell"},
      {"none", false, "none"},  {"none", true, "none"},   {"flash", false, "flash"},
      {"Flash", true, "flash"}, {"loud", false, "pulse"},  // not a choice: the automatic one stands
  };
  for (const Case& c : cases) {
    env_.sound_choice = c.value;
    env_.console = c.console;
    env_.on_virtual_console = c.console;
    EXPECT_EQ(choose(), c.chosen) << c.value << (c.console ? " on the console" : "");
  }
}

TEST_F(ToneOutputChooser, MissingServerRingsTheBellWithoutTryingToConnect) {
  // No socket, a socket nobody listens on any more, a plain file, no runtime directory.
  EXPECT_EQ(choose(), "bell");
  {
    UnixSocket stale(native_socket(), UnixSocket::kStale);
    EXPECT_EQ(choose(), "bell");
  }
  // The stale socket's file is still there, and a socket cannot be opened as a file, so it has to
  // go before the plain file can be written.
  fs::remove(native_socket());
  std::ofstream(native_socket()) << "not a socket";
  EXPECT_EQ(choose(), "bell");
  env_.xdg_runtime_dir.clear();
  EXPECT_EQ(choose(), "bell");
  // Covers the last choice only; for the earlier ones "bell" is proof enough, as this connector
  // accepts whatever server it is given.
  EXPECT_FALSE(connected_to_);
}

TEST_F(ToneOutputChooser, ServerThatAnswersButWillNotServeRingsTheBell) {
  UnixSocket server(native_socket(), UnixSocket::kListening);
  server_serves_ = false;
  EXPECT_EQ(choose(), "bell");
  // Tells this case from a missing server: the bell came after a connection was tried, not instead
  // of it.
  EXPECT_TRUE(connected_to_);
}

TEST_F(ToneOutputChooser, SilentServerWithTheRealClientGivesUpForTheBell) {
  // Accepts the connection and never says a word: the client must give up at
  // its deadline (whether or not the client library is installed here).
  UnixSocket server(native_socket(), UnixSocket::kListening);
  // Called without a connector, so the chooser uses its default one against the socket.
  auto output = choose_tone_output(env_, writer_);
  EXPECT_EQ(output->name(), "bell");
}

TEST(SoundServerAddress, ParsesTheEntriesItCanCheckWithoutBlocking) {
  struct Case {
    const char* entry;
    const char* server;  // nullptr: left out
  };
  // A missing port becomes 4713, IPv6 addresses come out in brackets, and a leading part in braces
  // is dropped if it is closed. Ports that are not numbers or exceed 65535, relative paths and
  // empty entries are left out.
  const Case cases[] = {
      {"unix:/run/user/1000/pulse/native", "unix:/run/user/1000/pulse/native"},
      {"/run/pulse/native", "unix:/run/pulse/native"},
      {"{0123abcd}unix:/run/pulse/native", "unix:/run/pulse/native"},
      {"tcp:127.0.0.1:4713", "tcp:127.0.0.1:4713"},
      {"tcp:localhost", "tcp:127.0.0.1:4713"},
      {"tcp4:192.168.1.5:5000", "tcp:192.168.1.5:5000"},
      {"192.168.1.5", "tcp:192.168.1.5:4713"},
      {"[::1]:5000", "tcp:[::1]:5000"},
      {"tcp6:[::1]", "tcp:[::1]:4713"},
      {"::1", "tcp:[::1]:4713"},
      {"soundbox:4713", nullptr},  // a name to look up could block
      {"tcp:127.0.0.1:99999", nullptr},
      {"tcp:127.0.0.1:47x3", nullptr},
      {"unix:", nullptr},
      {"unix:relative/path", nullptr},
      {"{0123abcd", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto address = parse_sound_server(c.entry);
    if (c.server == nullptr) {
      EXPECT_FALSE(address) << c.entry;
    } else {
      // The placeholder text turns an entry wrongly left out into a readable mismatch instead of
      // reading an empty optional.
      EXPECT_EQ(address ? address->server_string() : "(left out)", c.server) << c.entry;
    }
  }
}

TEST(SoundServerAddress, TcpServerAnswersOnlyWhereSomethingListens) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays zero from the initialization, so the kernel picks a free one and the test
  // cannot clash with a real server; getsockname then tells which it was.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const int port = ntohs(address.sin_port);
  const auto deadline = std::chrono::steady_clock::now() + kSoundServerBudget;

  EXPECT_TRUE(sound_server_answers(*parse_sound_server("tcp:127.0.0.1:" + std::to_string(port)), deadline));
  close(listener);
  // Same address and deadline as before, with only the listener gone, so the changed answer comes
  // from the closed port.
  EXPECT_FALSE(sound_server_answers(*parse_sound_server("tcp:127.0.0.1:" + std::to_string(port)), deadline));
}

}  // namespace
}  // namespace varnethil
