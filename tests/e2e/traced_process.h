#pragma once
// A process run under strace, as /proc shows it.

#include <sys/types.h>

#include <optional>

namespace varnethil::e2e {

// The process strace runs the program as: strace's only child.
std::optional<pid_t> traced_program(pid_t strace_pid);

// The system call a process is in, -1 when running or unknown.
long current_syscall(pid_t pid);

}  // namespace varnethil::e2e
