// The terminal backend's output on a real pseudo-terminal (or a small pipe),
// with xterm-256color's strings: a frame far larger than one write arrives
// whole, also when a signal cuts a write short; after a resize or Ctrl-L the screen is drawn whole; a too small
// terminal shows the notice and nothing else.
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/screen_model.h"

namespace varnethil {
namespace {

TerminalCapabilities xterm_256color(int fd) {
  TerminalEnvironment environment;
  environment.term = "xterm-256color";
  TerminalCapabilities capabilities;
  std::string problem;
  EXPECT_TRUE(read_terminal_capabilities(environment, fd, capabilities, problem)) << problem;
  return capabilities;
}

// The text among the bytes: every escape sequence (CSI, and ESC with one
// more byte or a charset designation) left out.
std::string text_of(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text += bytes[i];
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) ++i;
    } else if (i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
      i += 2;
    } else {
      ++i;
    }
  }
  return text;
}

// Reads all `fd` gives until `marker` has come.
std::string read_until(int fd, const std::string& marker) {
  std::string got;
  char buffer[512];
  while (got.find(marker) == std::string::npos) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 10000) <= 0) break;
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got.substr(0, got.find(marker));
}

// The kernel's name for the system call `tid` of this process is blocked
// in (the first field of /proc/self/task/TID/syscall), -1 when not known.
long blocked_in(pid_t tid) {
  const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  char text[64] = {};
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  return got > 0 ? std::strtol(text, nullptr, 10) : -1;
}

void ignore(int) {}

// A frame many times what the pipe holds: the writer blocks with part of it
// written, a signal cuts that write short, and the rest still follows.
TEST(TerminalOutput, AFrameLargerThanAnyWriteArrivesWhole) {
  struct sigaction interrupt {};
  interrupt.sa_handler = ignore;  // no SA_RESTART: the write returns what it wrote
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR2, &interrupt, &before), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // The smallest pipe there is: the frame takes many writes.
  const int capacity = ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  const TerminalCapabilities capabilities = xterm_256color(ends[1]);
  TerminalOutput output(capabilities, ends[1]);
  // Every cell in colours of its own, so every cell is written with its pen;
  // all but the last, whose writing would scroll the model.
  ScreenModel model;
  std::string letters;
  for (int cell = 0; cell < kScreenRows * kScreenColumns - 1; ++cell) {
    model.set_place(cell / kScreenColumns + 1, cell % kScreenColumns + 1);
    model.set_colours(cell % 16, (cell / 3) % 8);
    letters += static_cast<char>('a' + cell % 26);
    model.write_char(static_cast<std::uint8_t>(letters.back()));
  }
  std::atomic<pid_t> drawing{0};
  std::thread draw([&] {
    drawing = ::gettid();
    output.enter();
    output.present(model);
    output.write_raw("<end>");
  });
  while (drawing == 0) std::this_thread::yield();
  bool interrupted = false;
  for (int tries = 0; tries < 100000 && !interrupted; ++tries) {
    if (blocked_in(drawing) != SYS_write) {
      std::this_thread::yield();
      continue;
    }
    ::pthread_kill(draw.native_handle(), SIGUSR2);
    interrupted = true;
  }
  const std::string bytes = read_until(ends[0], "<end>");
  draw.join();
  ::close(ends[0]);
  ::close(ends[1]);
  ::sigaction(SIGUSR2, &before, nullptr);
  EXPECT_TRUE(interrupted) << "the frame went in one write";
  EXPECT_GT(bytes.size(), static_cast<std::size_t>(capacity) * 4);
  // The letters in order, and at most the blank last cell after them.
  const std::string text = text_of(bytes);
  EXPECT_EQ(text.substr(0, letters.size()), letters);
  EXPECT_LE(text.size(), letters.size() + 1);
}

class OnAPseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    capabilities_ = xterm_256color(slave_);
    output_.emplace(capabilities_, slave_);
    menu_.set_colours(14, 1);
    menu_.clear();
    menu_.set_place(1, 1);
    menu_.write_text("Current Date: 01/02/27");
    menu_.set_place(24, 1);
    menu_.write_text("Hit ENTER to select");
  }
  void TearDown() override {
    output_.reset();
    ::close(master_);
    ::close(slave_);
  }

  void resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ASSERT_EQ(::ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  // What the output writes while `action` runs.
  template <typename Action>
  std::string written(Action action) {
    std::thread run([&] {
      action(*output_);
      output_->write_raw("<end>");
    });
    std::string bytes = read_until(master_, "<end>");
    run.join();
    return bytes;
  }

  int master_ = -1, slave_ = -1;
  TerminalCapabilities capabilities_;
  std::optional<TerminalOutput> output_;
  ScreenModel menu_;
};

bool drawn_whole(const std::string& bytes) {
  return bytes.find("\x1b[H\x1b[2J") != std::string::npos &&
         text_of(bytes).find("Current Date: 01/02/27") != std::string::npos &&
         text_of(bytes).find("Hit ENTER to") != std::string::npos;
}

TEST_F(OnAPseudoTerminal, FirstFrameResizesAndCtrlLDrawTheScreenWholeAndTheNoticeAlone) {
  const std::string first = written([&](TerminalOutput& output) {
    output.enter();
    output.fit(false);
    output.present(menu_);
  });
  EXPECT_EQ(first.rfind("\x1b[?1049h", 0), 0u) << "the alternate screen first";
  EXPECT_TRUE(drawn_whole(first)) << first;

  ScreenModel changed = menu_;
  changed.set_place(24, 1);
  changed.write_text("Hit ENTER to choose");
  const std::string change = written([&](TerminalOutput& output) { output.present(changed); });
  EXPECT_FALSE(drawn_whole(change)) << change;
  EXPECT_EQ(text_of(change), "choose");

  struct Step {
    const char* name;
    int rows, columns;  // 0: Ctrl-L, no resize
    bool notice;
  };
  const Step steps[] = {
      {"wider and taller", 30, 100, false}, {"24 rows", 24, 80, false},     {"too narrow", 24, 79, true},
      {"too short", 23, 120, true},         {"80x25 again", 25, 80, false}, {"Ctrl-L", 0, 0, false},
  };
  for (const Step& step : steps) {
    if (step.rows > 0) resize(step.rows, step.columns);
    const std::string bytes = written([&](TerminalOutput& output) {
      if (step.rows > 0)
        output.fit();
      else
        output.repaint();
    });
    EXPECT_EQ(output_->too_small(), step.notice) << step.name;
    if (step.notice) {
      EXPECT_EQ(text_of(bytes).rfind("Terminal too small", 0), 0u) << step.name << ": " << bytes;
      EXPECT_EQ(text_of(bytes).find("Current Date"), std::string::npos) << step.name;
      // Nothing is drawn over the notice meanwhile.
      EXPECT_EQ(written([&](TerminalOutput& output) { output.present(changed); }), "") << step.name;
    } else {
      // Whatever pen another left the terminal in: reset first.
      EXPECT_NE(bytes.find("\x1b(B\x1b[m"), std::string::npos) << step.name;
      EXPECT_TRUE(drawn_whole(bytes)) << step.name << ": " << bytes;
      EXPECT_EQ(output_->shown_rows(), step.rows == 24 ? 24 : kScreenRows) << step.name;
    }
  }
}

}  // namespace
}  // namespace varnethil
