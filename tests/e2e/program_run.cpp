/*
 * Runs a command in a child process and gathers its output, exit status and terminal modes into
 * one ProgramRun. run_program puts the program's path before the arguments and hands over to
 * run_command, which sets up pipes or a pseudo-terminal, forks, then alternates between draining
 * both streams and checking for the child's end. One loop does both because a child blocked on a
 * full pipe would never exit.
 */
#include "e2e/program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "e2e/tmux_session.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

void read_available(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    // The zero timeout keeps this from blocking: it returns once nothing is waiting, also on a
    // hangup that leaves no data.
    if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN)) return;
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return;
    into.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

ProgramRun run_command(const fs::path& dir, std::vector<std::string> argv_text, Input input) {
  int err_pipe[2];
  if (::pipe(err_pipe) != 0) throw std::runtime_error("pipe");
  int out_pipe[2] = {-1, -1};
  int master = -1;
  int slave = -1;
  termios before{};
  if (input == Input::kTerminal) {
    winsize size{25, 80, 0, 0};
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    ::tcgetattr(slave, &before);
  } else if (::pipe(out_pipe) != 0) {
    throw std::runtime_error("pipe");
  }

  std::vector<char*> argv;
  for (std::string& text : argv_text) argv.push_back(text.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    if (input == Input::kTerminal) {
      ::setsid();
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
    } else {
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
      ::dup2(out_pipe[1], 1);
    }
    ::dup2(err_pipe[1], 2);
    // Descriptors 0 to 2 now stand in for the pipe and terminal ends, so the child drops its other
    // copies.
    for (int fd = 3; fd < 256; ++fd) ::close(fd);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("VARNETHIL_SOUND", "none", 1);
    ::setenv("VARNETHIL", VARNETHIL_PROGRAM, 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(err_pipe[1]);
  if (out_pipe[1] >= 0) ::close(out_pipe[1]);
  const int out_fd = input == Input::kTerminal ? master : out_pipe[0];

  ProgramRun run;
  int wait_status = 0;
  // A program that went on to the editor would wait for keys for ever.
  const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
  for (;;) {
    read_available(out_fd, run.out);
    read_available(err_pipe[0], run.err);
    if (::waitpid(child, &wait_status, WNOHANG) == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "still running at the deadline";
      ::kill(child, SIGKILL);
    }
    ::usleep(2000);
  }
  // Output written between the last drain and the child's exit is still waiting here.
  read_available(out_fd, run.out);
  read_available(err_pipe[0], run.err);
  // A signal is reported the shell's way: a child killed at the deadline by SIGKILL (9) gives 137.
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  if (input == Input::kTerminal) {
    // The parent has kept the slave open, so the modes can still be read after the child is gone.
    termios after{};
    ::tcgetattr(slave, &after);
    run.modes_kept = std::memcmp(&before, &after, sizeof before) == 0;
    ::close(slave);
  } else {
    run.modes_kept = true;
  }
  ::close(out_fd);
  ::close(err_pipe[0]);
  return run;
}

ProgramRun run_program(const fs::path& dir, const std::vector<std::string>& arguments, Input input) {
  std::vector<std::string> argv_text = {VARNETHIL_PROGRAM};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  return run_command(dir, std::move(argv_text), input);
}

}  // namespace varnethil::e2e
