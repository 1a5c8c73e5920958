#pragma once
// What /proc tells about a running process: the CPU time it and its live
// descendants have used (scheduler nanoseconds, plus the children it has
// already reaped) and its memory high-water mark.

#include <sys/types.h>

#include <cstdint>

namespace bench {

// Nanoseconds of CPU used so far by pid's threads, by its live descendants,
// and by the children it has waited for.
std::int64_t cpu_ns(pid_t pid);

// A "Vm..." line of /proc/PID/status in KiB; -1 when it cannot be read.
long status_kib(pid_t pid, const char* field);

}  // namespace bench
