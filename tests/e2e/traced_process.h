#pragma once
// A process as /proc shows it: run under strace, waiting for a key or a
// tone, reading its terminal.

#include <sys/types.h>

#include <optional>

namespace varnethil::e2e {

// The process strace runs the program as: strace's only child.
std::optional<pid_t> traced_program(pid_t strace_pid);

// The system call a process is in, -1 when running or unknown.
long current_syscall(pid_t pid);

// What the program waits in: a wait with no limit (for a key), a timed one
// (a tone, the escape delay), or none.
enum class Wait { kNone, kUntimed, kTimed };
Wait current_wait(pid_t pid);

// Bytes waiting unread in the process's terminal, -1 when it cannot be told.
int unread_input(pid_t pid);

// The read calls the process has made so far (/proc/PID/io), -1 when not known.
long reads_made(pid_t pid);

}  // namespace varnethil::e2e
