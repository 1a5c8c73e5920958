#pragma once
// What /proc tells about a running process: the CPU time it and its live
// descendants have used (scheduler nanoseconds, plus the children it has
// already reaped), its memory high-water mark and where its resident memory lies.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// Nanoseconds of CPU used so far by pid's threads, by its live descendants,
// and by the children it has waited for.
std::int64_t cpu_ns(pid_t pid);

// A "Vm..." line of /proc/PID/status in KiB; -1 when it cannot be read.
long status_kib(pid_t pid, const char* field);

// The resident memory of each file mapped (its base name), anonymous memory
// together as "[anon]", the heap and the stack by their own names; largest
// first, from /proc/PID/smaps.
struct MappingRss {
  std::string name;
  long rss_kib;
};
std::vector<MappingRss> rss_by_mapping(pid_t pid);

}  // namespace bench
