#include "e2e/traced_process.h"

#include <fstream>
#include <string>

namespace varnethil::e2e {

std::optional<pid_t> traced_program(pid_t strace_pid) {
  std::ifstream children("/proc/" + std::to_string(strace_pid) + "/task/" + std::to_string(strace_pid) + "/children");
  pid_t child = 0;
  if (children >> child) return child;
  return std::nullopt;
}

long current_syscall(pid_t pid) {
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  syscall >> number;
  return number;
}

}  // namespace varnethil::e2e
