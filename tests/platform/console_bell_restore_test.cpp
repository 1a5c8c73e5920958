// The Linux console's pitched bell as the terminal backend gets it from the
// chooser: each tone's pitch and length go out before its BEL, and the
// console's default bell is put back on every way out of the program. The
// backend runs in a child process on a pseudo-terminal, told it is on the
// console (TERM=linux on a virtual console); the bytes it writes are read
// from the other side.

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "base/write_all.h"
#include "platform/screen_model.h"
#include "platform/sound/console_bell_tone_output.h"
#include "platform/sound/sound_environment.h"
#include "platform/sound/tone_output_chooser.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/timer_pitch.h"

namespace varnethil {
namespace {

class RecordingWriter : public RawTerminalWriter {
 public:
  void write_raw(std::string_view bytes) override { written.append(bytes); }
  std::string written;
};

SoundEnvironment on_the_console() {
  SoundEnvironment env;
  env.console = true;
  env.on_virtual_console = true;
  return env;
}

// One tone as the screen layer plays it, without the wait.
void sound_tone(ToneOutput& output, int frequency, int ms) {
  output.start(*timer_pitch_hz(frequency), ms);
  output.stop();
}

constexpr std::string_view kAlertBytes = "\x1b[10;5013]\x1b[11;200]\a";
constexpr std::string_view kDoneBytes = "\x1b[10;2501]\x1b[11;300]\a";

TEST(ConsoleToneOutputFromTheChooser, PitchAndLengthComeBeforeEachBellAndRestoreGivesTheDefaults) {
  RecordingWriter writer;
  const auto output = choose_tone_output(on_the_console(), writer);
  ASSERT_EQ(output->name(), "console");
  sound_tone(*output, 5000, 200);
  sound_tone(*output, 2500, 300);
  EXPECT_EQ(writer.written, std::string(kAlertBytes) + std::string(kDoneBytes));

  writer.written.clear();
  output->restore();
  EXPECT_EQ(writer.written, kConsoleBellRestoreBytes);
  // What a signal handler writes is the same, ready before any signal.
  EXPECT_EQ(output->terminal_restore_bytes(), kConsoleBellRestoreBytes);
}

struct ChildRun {
  std::string output;  // every byte written to the terminal
  int wait_status = 0;
};

// Runs `body` in a child whose standard input and output are an 80x25
// pseudo-terminal, with a terminal backend opened there that believes it is
// on the Linux console. `body` gives the exit status, and the child ends as
// the program does: the backend gone, then that status.
ChildRun run_on_console(const std::function<int(TerminalBackend&)>& body) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty failed";
    return {};
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::close(slave);
    std::string problem;
    TerminalEnvironment console = TerminalEnvironment::from_process(STDOUT_FILENO);
    console.term = "linux";
    console.on_virtual_console = true;
    auto backend = TerminalBackend::open(problem, &console);
    if (!backend) {
      std::fprintf(stderr, "cannot open the terminal backend: %s\n", problem.c_str());
      ::_exit(98);
    }
    const int status = body(*backend);
    backend.reset();
    std::exit(status);
  }
  ::close(slave);
  ChildRun run;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO once the child's side is closed
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(master);
  ::waitpid(child, &run.wait_status, 0);
  return run;
}

void take_terminal(TerminalBackend& backend) {
  Platform(backend).terminal.set_video_mode(VideoConfig{kColourTextMode, kScreenRows});
  Platform(backend).display.present(ScreenModel{});
}

struct ExitCase {
  const char* name;
  std::function<int(TerminalBackend&)> body;
  int exit_status;  // or, when signal is set, the signal that ends it
  bool signal;
};

TEST(ConsoleBellRestore, EveryWayOutPutsTheDefaultBellBackAfterTheLastTone) {
  const ExitCase cases[] = {
      {"quit: terminal given back, then exit",
       [](TerminalBackend& backend) {
         sound_tone(backend.tones(), 5000, 200);  // load tones, before the terminal is taken
         sound_tone(backend.tones(), 2500, 300);
         take_terminal(backend);
         sound_tone(backend.tones(), 5000, 200);  // a refusal
         Platform(backend).terminal.set_video_mode(VideoConfig{kTerminalAsFoundMode, kScreenRows});
         return 0;
       },
       0, false},
      {"party file cannot be opened: exit before the terminal is taken",
       [](TerminalBackend& backend) {
         sound_tone(backend.tones(), 5000, 200);
         backend.release_terminal();
         write_all(STDOUT_FILENO, "\nCannot open saved game file.\n");
         return 1;
       },
       1, false},
      {"party file cannot be saved: exit from the held terminal",
       [](TerminalBackend& backend) {
         sound_tone(backend.tones(), 5000, 200);
         sound_tone(backend.tones(), 2500, 300);
         take_terminal(backend);
         sound_tone(backend.tones(), 5000, 200);
         backend.release_terminal();
         write_all(STDOUT_FILENO, "\nCannot create saved game file.\n");
         return 1;
       },
       1, false},
      {"exit while the terminal is still held",
       [](TerminalBackend& backend) {
         take_terminal(backend);
         sound_tone(backend.tones(), 2500, 300);
         return 0;
       },
       0, false},
      {"terminated while held",
       [](TerminalBackend& backend) {
         take_terminal(backend);
         sound_tone(backend.tones(), 5000, 200);
         ::raise(SIGTERM);
         return 99;
       },
       SIGTERM, true},
      {"interrupted during the load tones, before the terminal is taken",
       [](TerminalBackend& backend) {
         sound_tone(backend.tones(), 5000, 200);
         ::raise(SIGINT);
         return 99;
       },
       SIGINT, true},
      {"hung up while held",
       [](TerminalBackend& backend) {
         take_terminal(backend);
         sound_tone(backend.tones(), 2500, 300);
         ::raise(SIGHUP);
         return 99;
       },
       SIGHUP, true},
  };
  for (const ExitCase& c : cases) {
    const ChildRun run = run_on_console(c.body);
    if (c.signal) {
      ASSERT_TRUE(WIFSIGNALED(run.wait_status)) << c.name << ": status " << run.wait_status;
      EXPECT_EQ(WTERMSIG(run.wait_status), c.exit_status) << c.name;
    } else {
      ASSERT_TRUE(WIFEXITED(run.wait_status)) << c.name;
      EXPECT_EQ(WEXITSTATUS(run.wait_status), c.exit_status) << c.name;
    }
    const std::size_t last_bell = run.output.rfind('\a');
    ASSERT_NE(last_bell, std::string::npos) << c.name;
    // The bell's own pitch and length went out just before it.
    const std::size_t last_pitch = run.output.rfind("\x1b[10;", last_bell);
    ASSERT_NE(last_pitch, std::string::npos) << c.name;
    const std::string last_tone = run.output.substr(last_pitch, last_bell + 1 - last_pitch);
    EXPECT_TRUE(last_tone == kAlertBytes || last_tone == kDoneBytes) << c.name << ": " << last_tone;
    EXPECT_NE(run.output.find(kConsoleBellRestoreBytes, last_bell), std::string::npos)
        << c.name << ": no default bell after the last tone";
  }
}

}  // namespace
}  // namespace varnethil
