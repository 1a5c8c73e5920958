/*
 * Runs a program on the far side of a pseudo-terminal and keeps a model of its screen in step with
 * its output. Output enters through read_once, which stamps, counts and captures it, feeds the
 * screen and sends back the screen's replies; settle, pump_for, send_reading and wait_exit are
 * loops around it. End of output and the end of the process are tracked apart, in eof_ and
 * exited_, because the terminal can close before the child can be reaped. The capture buffer is
 * shared, so settle and pump_for both clear it when they start.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace bench {

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

PtySession::PtySession(const std::vector<std::string>& argv, const std::string& cwd, int rows, int columns,
                       const std::string& term)
    : screen_(rows, columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // Taken before the fork, so times measured from started_ include process creation and exec.
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    // The child leaves through _exit, which skips the exit handlers and stdio buffers inherited
    // from the parent. Status 126 means the directory failed, 127 the exec.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("TERM", term.c_str(), 1);
    // Programs may prefer these two variables to the window size set by forkpty.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("TMUX");
    // The figures are the screen's own unless the caller asks for the title.
    setenv("VARNETHIL_TITLE", "off", 0);
    if (!getenv("LC_ALL") && !getenv("LC_CTYPE") && !getenv("LANG")) setenv("LANG", "C.UTF-8", 1);
    execv(args[0], args.data());
    _exit(127);
  }
  last_byte_ = started_;
}

PtySession::~PtySession() {
  if (!exited_) {
    kill(pid_, SIGTERM);
    // Waiting also reads output, so a program blocked on writing to a full terminal can get as far
    // as handling SIGTERM. SIGKILL cannot be caught, hence the blocking reap after it.
    if (!wait_exit(1000)) {
      kill(pid_, SIGKILL);
      reap(true);
    }
  }
  if (master_ >= 0) close(master_);
}

Clock::time_point PtySession::send(const std::string& bytes) {
  // Stamped before the first write, so a latency measured from it includes the writing.
  const Clock::time_point at = Clock::now();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return at;
}

void PtySession::send_reading(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && !eof_) {
    pollfd fd{master_, POLLIN | POLLOUT, 0};
    if (poll(&fd, 1, 1000) <= 0) continue;
    if (fd.revents & (POLLIN | POLLHUP | POLLERR)) read_once(Clock::now() + std::chrono::milliseconds(1));
    if (!(fd.revents & POLLOUT)) continue;
    // A piece at most as large as the terminal's input queue, so the write
    // cannot block once poll says there is room.
    const ssize_t n = write(master_, bytes.data() + done, std::min<std::size_t>(bytes.size() - done, 1024));
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

bool PtySession::read_once(Clock::time_point deadline) {
  if (eof_) return false;
  const auto left = deadline - Clock::now();
  // A deadline already past returns without polling, so input that is waiting stays unread.
  if (left <= Clock::duration::zero()) return false;
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  pollfd fd{master_, POLLIN, 0};
  const int ready = ppoll(&fd, 1, &timeout, nullptr);
  if (ready <= 0) return false;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // On Linux, reading the master after the last slave descriptor has closed fails with EIO rather
  // than giving 0, so both count as the end. An interrupted read does not.
  if (n <= 0) {
    if (n < 0 && errno == EINTR) return false;
    eof_ = true;  // the program has closed the terminal: it has ended
    reap(false);
    return false;
  }
  // Stamped before the bytes are parsed, so the screen model's own work is not counted.
  last_byte_ = Clock::now();
  total_bytes_ += static_cast<std::size_t>(n);
  capture_.append(buffer, static_cast<std::size_t>(n));
  screen_.feed(buffer, static_cast<std::size_t>(n));
  const std::string replies = screen_.take_replies();
  // A program that has asked the terminal something, such as the cursor position, may wait for the
  // answer before it draws more.
  if (!replies.empty()) send(replies);
  return true;
}

Settle PtySession::settle(Clock::time_point since, double quiet_ms, double timeout_ms,
                          const std::function<bool(const TerminalScreen&)>& ready) {
  Settle result;
  const std::size_t start_bytes = total_bytes_;
  capture_.clear();
  const auto quiet = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(quiet_ms));
  const auto deadline =
      since + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(timeout_ms));
  for (;;) {
    const bool output = total_bytes_ > start_bytes;
    const bool complete = output && (!ready || ready(screen_));
    // Each new byte moves the end of the wait: with 50 ms of quiet and a last byte at 120 ms it is
    // 170 ms, and a byte at 160 ms makes it 210 ms, but never past the deadline. Until the screen
    // is ready, the deadline alone applies.
    const auto until = complete ? std::min(last_byte_ + quiet, deadline) : deadline;
    if (Clock::now() >= until || eof_) {
      result.settled = complete && Clock::now() >= last_byte_ + quiet;
      break;
    }
    read_once(until);
  }
  result.bytes = total_bytes_ - start_bytes;
  // Meaningful when bytes is above 0; otherwise last_byte_ still belongs to earlier output.
  result.last_byte_ms = ms_between(since, last_byte_);
  result.exited = eof_;
  result.output.swap(capture_);
  return result;
}

std::size_t PtySession::pump_for(double ms) {
  const std::size_t start_bytes = total_bytes_;
  capture_.clear();
  const auto until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
  while (Clock::now() < until && !eof_) read_once(until);
  return total_bytes_ - start_bytes;
}

void PtySession::reap(bool block) {
  // Once reaped, the pid may be given to another process, so it must not be waited for again.
  if (exited_) return;
  int status = 0;
  const pid_t done = wait4(pid_, &status, block ? 0 : WNOHANG, &usage_);
  if (done != pid_) return;
  exited_ = true;
  // A program killed by signal 9 gives 137.
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool PtySession::wait_exit(double timeout_ms) {
  const auto until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(timeout_ms));
  while (!exited_ && Clock::now() < until) {
    // Slices of 10 ms let the reap below run even while the program is silent. After end of output
    // read_once returns at once, and the short sleep keeps the loop from spinning.
    if (!eof_) read_once(std::min(until, Clock::now() + std::chrono::milliseconds(10)));
    reap(false);
    if (!exited_ && eof_) usleep(1000);
  }
  return exited_;
}

}  // namespace bench
