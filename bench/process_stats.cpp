/*
 * Gathers CPU and memory figures for a process by parsing text under /proc. CPU time is summed
 * over a process tree: the run time of a process's threads, its tally of reaped children, then the
 * same sum for each live child. The processes may keep running meanwhile, so a total is not taken
 * at one instant, and a file that vanishes midway reads as empty and adds nothing. The memory
 * functions keep no state between calls.
 */
#include "process_stats.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bench {
namespace {

// Reads to end of file rather than by size, which /proc does not report usefully; a file that
// cannot be opened gives an empty string.
std::string read_all(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fields of /proc/PID/stat after the command name, from field 3 on.
std::vector<std::string> stat_fields(pid_t pid) {
  const std::string stat = read_all("/proc/" + std::to_string(pid) + "/stat");
  // The command name may itself hold spaces and brackets, as in "7 (a) b) S 1", so the last
  // bracket ends it. Here the result starts "S", "1": state at index 0, parent pid at index 1.
  const auto close = stat.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  while (rest >> field) fields.push_back(field);
  return fields;
}

std::int64_t threads_ns(pid_t pid) {
  std::int64_t total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      // The first number in schedstat is the nanoseconds spent on a CPU; atoll stops at the space
      // after it.
      total += std::atoll(read_all(tasks + "/" + entry->d_name + "/schedstat").c_str());
    }
    closedir(dir);
  }
  return total;
}

// Children reaped by pid: cutime and cstime, in clock ticks.
std::int64_t reaped_children_ns(pid_t pid) {
  const auto fields = stat_fields(pid);
  if (fields.size() < 15) return 0;
  const long ticks = sysconf(_SC_CLK_TCK);
  // Index 0 is field 3, so 13 and 14 are fields 16 and 17. At 100 ticks a second, one tick counts
  // as 10,000,000 ns.
  return (std::atoll(fields[13].c_str()) + std::atoll(fields[14].c_str())) * (1000000000LL / ticks);
}

std::vector<pid_t> children_of(pid_t parent) {
  std::vector<pid_t> out;
  if (DIR* dir = opendir("/proc")) {
    while (const dirent* entry = readdir(dir)) {
      const pid_t pid = std::atoi(entry->d_name);
      // Names that are not numbers, such as "self", come out of atoi as 0.
      if (pid <= 0) continue;
      const auto fields = stat_fields(pid);
      if (fields.size() > 1 && std::atoi(fields[1].c_str()) == parent) out.push_back(pid);
    }
    closedir(dir);
  }
  return out;
}

}  // namespace

std::int64_t cpu_ns(pid_t pid) {
  std::int64_t total = threads_ns(pid) + reaped_children_ns(pid);
  for (pid_t child : children_of(pid)) total += cpu_ns(child);
  return total;
}

long status_kib(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::atol(line.c_str() + length + 1);
  return -1;
}

std::vector<MappingRss> rss_by_mapping(pid_t pid) {
  std::istringstream smaps(read_all("/proc/" + std::to_string(pid) + "/smaps"));
  std::vector<MappingRss> out;
  MappingRss* current = nullptr;
  std::string line;
  while (std::getline(smaps, line)) {
    // A mapping's header starts with its address range ("lo-hi perms ...");
    // its fields ("Rss:   12 kB") with a capitalised name.
    const auto colon = line.find(':');
    // In "7f00-7f80 r--p 0 08:01 ..." the dash precedes the device's colon, so it is a header;
    // "Rss:   12 kB" has no dash, and npos is not below the colon's position.
    const bool header = colon == std::string::npos || line.find('-') < colon;
    if (header) {
      std::istringstream fields(line);
      std::string range, perms, offset, device, inode, path;
      fields >> range >> perms >> offset >> device >> inode;
      std::getline(fields >> std::ws, path);
      std::string name = path.empty() ? "[anon]" : path.substr(path.rfind('/') + 1);
      if (path.empty() || path[0] == '[') name = path.empty() ? "[anon]" : path;
      current = nullptr;
      for (MappingRss& mapping : out)
        if (mapping.name == name) current = &mapping;
      // The pointer stays valid although the vector may reallocate here: growth happens at a
      // header, where current is set anew.
      if (current == nullptr) current = &out.emplace_back(MappingRss{name, 0});
    } else if (current != nullptr && line.rfind("Rss:", 0) == 0) {
      current->rss_kib += std::atol(line.c_str() + 4);
    }
  }
  std::erase_if(out, [](const MappingRss& mapping) { return mapping.rss_kib == 0; });
  std::sort(out.begin(), out.end(), [](const MappingRss& a, const MappingRss& b) { return a.rss_kib > b.rss_kib; });
  return out;
}

}  // namespace bench
