/*
 * Builds temporary names from a file's name, a process id and an attempt number, and takes them
 * apart again to remove those whose process is gone. Both directions rest on temporary_name_for,
 * so its format and the parsing in stale_temporary_of must change together.
 */
#include "party/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

#include "party/file_ops.h"

namespace varnethil {

namespace {

constexpr std::string_view kTemporaryEnd = ".tmp";

// Reads a decimal number that makes up all of text.
template <typename Number>
std::optional<Number> whole_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A temporary name of this kind for name, from a process that no longer
// runs: what a save killed between its link and its rename leaves.
bool stale_temporary_of(const std::string& candidate, const std::string& name) {
  std::string_view rest(candidate);
  if (!rest.ends_with(kTemporaryEnd)) return false;
  rest.remove_suffix(kTemporaryEnd.size());
  // Read from the right, since name may hold dots itself: .party.sav.4021.7.tmp gives attempt 7,
  // then pid 4021.
  const std::size_t attempt_dot = rest.rfind('.');
  if (attempt_dot == std::string_view::npos) return false;
  const std::optional<int> attempt = whole_number<int>(rest.substr(attempt_dot + 1));
  rest = rest.substr(0, attempt_dot);
  const std::size_t pid_dot = rest.rfind('.');
  if (pid_dot == std::string_view::npos) return false;
  const std::optional<pid_t> pid = whole_number<pid_t>(rest.substr(pid_dot + 1));
  // Zero and negative pids must stop here: kill would take them for process groups.
  if (!attempt || !pid || *pid <= 0 || *pid == ::getpid()) return false;
  // Rebuilding the name refuses other files' temporaries and spellings such as 007 for 7.
  if (temporary_name_for(name, *pid, *attempt) != candidate) return false;
  // Signal 0 only probes; EPERM means the process still runs, so its name stays.
  return ::kill(*pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string name_cut_to_fit(const std::string& name, std::size_t reserved) {
  // The test keeps the unsigned subtraction from wrapping. With NAME_MAX 255 and 12 bytes
  // reserved, 243 remain.
  return name.substr(0, reserved < NAME_MAX ? NAME_MAX - reserved : 0);
}

std::string temporary_name_for(const std::string& name, pid_t pid, int attempt) {
  const std::string end = "." + std::to_string(pid) + "." + std::to_string(attempt) + std::string(kTemporaryEnd);
  return "." + name_cut_to_fit(name, 1 + end.size()) + end;  // 1 for the leading dot
}

void remove_stale_temporaries(FileOps& files, int directory_fd, const std::string& name) {
  for (const std::string& candidate : files.list_directory_at(directory_fd))
    if (stale_temporary_of(candidate, name)) files.unlinkat(directory_fd, candidate.c_str());
}

int create_named_temporary(FileOps& files, int directory_fd, const std::string& name, std::string& temporary) {
  return with_free_temporary(name, temporary, [&](const char* candidate) {
    // O_EXCL turns a taken name into EEXIST, on which with_free_temporary tries the next attempt.
    return files.openat(directory_fd, candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  });
}

}  // namespace varnethil
