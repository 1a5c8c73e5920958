#include "party/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

#include "party/file_ops.h"
#include "party/held_signals.h"
#include "party/link_target.h"
#include "party/whole_io.h"

namespace varnethil {

namespace {

constexpr int kMaxNameAttempts = 100;
constexpr std::string_view kTemporaryEnd = ".tmp";

ReplaceResult failed(std::string problem) { return ReplaceResult{false, std::move(problem)}; }
ReplaceResult failed_with(int error) { return failed(std::strerror(error)); }

// The errors with which a file system turns down an unnamed file.
bool unnamed_files_refused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// The directory that holds target, named so that it can be opened.
std::string directory_of(const std::string& target) {
  std::string prefix = directory_prefix(target);
  if (prefix.empty()) return ".";
  if (prefix.size() > 1) prefix.pop_back();
  return prefix;
}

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
  const std::size_t attempt_dot = rest.rfind('.');
  if (attempt_dot == std::string_view::npos) return false;
  const std::optional<int> attempt = whole_number<int>(rest.substr(attempt_dot + 1));
  rest = rest.substr(0, attempt_dot);
  const std::size_t pid_dot = rest.rfind('.');
  if (pid_dot == std::string_view::npos) return false;
  const std::optional<pid_t> pid = whole_number<pid_t>(rest.substr(pid_dot + 1));
  if (!attempt || !pid || *pid <= 0 || *pid == ::getpid()) return false;
  if (temporary_name_for(name, *pid, *attempt) != candidate) return false;
  return ::kill(*pid, 0) != 0 && errno == ESRCH;
}

void remove_stale_temporaries(FileOps& files, int directory_fd, const std::string& directory, const std::string& name) {
  for (const std::string& candidate : files.list_directory(directory.c_str()))
    if (stale_temporary_of(candidate, name)) files.unlinkat(directory_fd, candidate.c_str());
}

// Puts the new bytes in fd and gives it the old file's owner, group and mode
// (old is null when there was no old file); the problem, if any.
std::optional<std::string> fill_new_file(FileOps& files, int fd, const struct stat* old, const void* bytes,
                                         std::size_t size) {
  if (!write_all(files, fd, bytes, size)) return std::strerror(errno);
  if (old != nullptr) {
    // Owner first: a change of owner can clear the set-id bits.
    if (files.fchown(fd, old->st_uid, old->st_gid) != 0) return "would change the file's owner";
    if (files.fchmod(fd, old->st_mode & 07777) != 0) return "would change the file's mode";
  }
  if (files.fsync(fd) != 0) return std::strerror(errno);
  return std::nullopt;
}

// Gives up a new file, keeping the problem of the step that failed.
ReplaceResult abandon(FileOps& files, int fd, int directory_fd, const std::string& temporary, std::string problem) {
  if (fd >= 0) files.close(fd);
  if (!temporary.empty()) files.unlinkat(directory_fd, temporary.c_str());
  return failed(std::move(problem));
}

// Links the filled unnamed file fd to a temporary name and renames that over
// name: the only moment a temporary name exists.
ReplaceResult link_and_rename(FileOps& files, int fd, int directory_fd, const std::string& name) {
  const std::string self_path = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string temporary = temporary_name_for(name, ::getpid(), attempt);
    if (files.linkat(AT_FDCWD, self_path.c_str(), directory_fd, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return abandon(files, fd, directory_fd, {}, std::strerror(errno));
    }
    if (files.close(fd) != 0) return abandon(files, -1, directory_fd, temporary, std::strerror(errno));
    if (files.renameat(directory_fd, temporary.c_str(), directory_fd, name.c_str()) != 0)
      return abandon(files, -1, directory_fd, temporary, std::strerror(errno));
    return ReplaceResult{true, {}};
  }
  return abandon(files, fd, directory_fd, {}, std::strerror(EEXIST));
}

// Where unnamed files are refused: the new file made under a temporary name.
ReplaceResult replace_through_named_file(FileOps& files, int directory_fd, const std::string& name,
                                         const struct stat* old, mode_t create_mode, const void* bytes,
                                         std::size_t size) {
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
    temporary = temporary_name_for(name, ::getpid(), attempt);
    fd = files.openat(directory_fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
    if (fd < 0 && errno != EEXIST) return failed_with(errno);
  }
  if (fd < 0) return failed_with(EEXIST);
  if (auto problem = fill_new_file(files, fd, old, bytes, size))
    return abandon(files, fd, directory_fd, temporary, std::move(*problem));
  if (files.close(fd) != 0) return abandon(files, -1, directory_fd, temporary, std::strerror(errno));
  if (files.renameat(directory_fd, temporary.c_str(), directory_fd, name.c_str()) != 0)
    return abandon(files, -1, directory_fd, temporary, std::strerror(errno));
  return ReplaceResult{true, {}};
}

ReplaceResult replace_in_directory(FileOps& files, int directory_fd, const std::string& name, const struct stat* old,
                                   const void* bytes, std::size_t size) {
  // Made with the old file's mode from the start, so it is never more open
  // than that; the umask may narrow it until the exact mode is set.
  const mode_t create_mode = old != nullptr ? old->st_mode & 07777 : 0666;
  const int fd = files.openat(directory_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, create_mode);
  if (fd < 0) {
    if (unnamed_files_refused(errno))
      return replace_through_named_file(files, directory_fd, name, old, create_mode, bytes, size);
    return failed_with(errno);
  }
  if (auto problem = fill_new_file(files, fd, old, bytes, size))
    return abandon(files, fd, directory_fd, {}, std::move(*problem));
  return link_and_rename(files, fd, directory_fd, name);
}

}  // namespace

std::string temporary_name_for(const std::string& name, pid_t pid, int attempt) {
  const std::string end = "." + std::to_string(pid) + "." + std::to_string(attempt) + std::string(kTemporaryEnd);
  const std::size_t room = NAME_MAX - 1 - end.size();  // 1 for the leading dot
  return "." + name.substr(0, room) + end;
}

std::string temporary_name_beside(const std::string& target, int attempt) {
  return directory_prefix(target) + temporary_name_for(last_component(target), ::getpid(), attempt);
}

ReplaceResult replace_file_contents(FileOps& files, const std::string& path, const void* bytes, std::size_t size) {
  const std::optional<std::string> resolved = resolve_link_target(files, path);
  if (!resolved) return failed_with(ELOOP);
  const std::string& target = *resolved;

  struct stat old {};
  const bool existed = files.stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return failed_with(EISDIR);
  // A write-protected file is left as it is, as writing it in place would.
  if (existed && files.access_write(target.c_str()) != 0) return failed_with(errno);

  HeldSignals held;
  const std::string directory = directory_of(target);
  const int directory_fd = files.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (directory_fd < 0) return failed_with(errno);
  const std::string name = last_component(target);
  remove_stale_temporaries(files, directory_fd, directory, name);
  ReplaceResult result = replace_in_directory(files, directory_fd, name, existed ? &old : nullptr, bytes, size);
  // So the rename itself survives a crash. The new file is in place either
  // way; only its lasting is in doubt.
  if (result.replaced && files.fsync(directory_fd) != 0)
    result.problem = std::string("may not be durable: ") + std::strerror(errno);
  files.close(directory_fd);
  return result;
}

}  // namespace varnethil
