/*
 * Answers questions about another process by opening its /proc entries afresh on each call;
 * nothing is kept in between, so each answer is a snapshot that may already be stale.
 */
#include "e2e/traced_process.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace varnethil::e2e {

std::optional<pid_t> traced_program(pid_t strace_pid) {
  std::ifstream children("/proc/" + std::to_string(strace_pid) + "/task/" + std::to_string(strace_pid) + "/children");
  pid_t child = 0;
  // The list is empty while there is no child, so the extraction fails and the caller gets
  // nullopt.
  if (children >> child) return child;
  return std::nullopt;
}

long current_syscall(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  syscall >> number;
  return number;
}

// From /proc/PID/syscall ("NUMBER ARG1 ARG2 ..."): ppoll's third argument is
// its timeout, poll's its milliseconds, and the clock's sleeps are always
// timed.
Wait current_wait(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string arg1, arg2, arg3;
  // A process on the CPU shows just the word "running", which fails here and counts as no wait.
  if (!(file >> number >> arg1 >> arg2 >> arg3)) return Wait::kNone;
  if (number == SYS_ppoll) return arg3 == "0x0" ? Wait::kUntimed : Wait::kTimed;
  if (number == SYS_poll) return arg3 == "0xffffffffffffffff" ? Wait::kUntimed : Wait::kTimed;
  if (number == SYS_nanosleep || number == SYS_clock_nanosleep) return Wait::kTimed;
  return Wait::kNone;
}

int unread_input(pid_t pid) {
  // O_NOCTTY keeps this terminal from becoming the caller's controlling one.
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int waiting = -1;
  if (::ioctl(fd, FIONREAD, &waiting) != 0) waiting = -1;
  ::close(fd);
  return waiting;
}

long reads_made(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string field;
  long value = -1;
  // Takes name and value in pairs: "syscr: 42" returns 42, counting reads from any descriptor, not
  // the terminal alone.
  while (io >> field >> value)
    if (field == "syscr:") return value;
  return -1;
}

}  // namespace varnethil::e2e
