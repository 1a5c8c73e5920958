#include "party/backup_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "base/quoted_name.h"
#include "party/file_attributes.h"
#include "party/file_ops.h"
#include "party/replace_file.h"
#include "party/unique_fd.h"

namespace varnethil {
namespace {

// Bounds the search in rename_to_numbered, so names that keep turning out taken end in an error
// and not in an endless loop.
constexpr int kMaxNumberAttempts = 1000;

std::string cannot_make(const std::string& backup, const std::string& why) {
  return "cannot make the backup " + quoted_name(backup, NameCharset::kAscii) + ": " + why;
}

std::string cannot_make(const std::string& backup, int error) { return cannot_make(backup, std::strerror(error)); }

// The first number a numbered backup tries; nothing when the backup is
// simple ("existing" is numbered once the directory holds a numbered one).
std::optional<std::string> first_backup_number(FileOps& files, int directory_fd, const std::string& name,
                                               const BackupPolicy& policy) {
  if (policy.control != BackupControl::kNumbered && policy.control != BackupControl::kExisting) return std::nullopt;
  bool any = false;
  std::string next = next_backup_number(files, directory_fd, name, any);
  if (policy.control == BackupControl::kExisting && !any) return std::nullopt;
  return next;
}

// Decimal digits without a leading zero, as a backup number is written.
bool backup_number(std::string_view digits) {
  return !digits.empty() && digits.front() != '0' && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// Backup numbers compared as numbers: the longer is the greater.
bool below(std::string_view a, std::string_view b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// One more, in decimal digits: "999" gives "1000".
std::string plus_one(std::string digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// Errors after which a copy may still succeed: links are not permitted or not supported, or the
// file has reached its link limit.
bool links_refused(int error) { return error == EPERM || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS; }

// A copy of compared_fd's bytes and attributes under a hidden temporary
// name; its name goes to temporary.
std::optional<std::string> copy_to_temporary(FileOps& files, int directory_fd, const std::string& name, int compared_fd,
                                             std::string& temporary) {
  UniqueFd copy(create_named_temporary(files, directory_fd, name, temporary));
  if (!copy.valid()) return std::string(std::strerror(errno));
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::optional<std::string> problem;
  if (copy_keeping_holes(files, compared_fd, copy.get(), 0, std::numeric_limits<off_t>::max(), buffer.data(),
                         buffer.size(), nullptr) < 0)
    problem = std::strerror(errno);
  if (!problem) problem = copy_file_attributes(files, compared_fd, copy.get());
  if (!problem && files.fsync(copy.get()) != 0) problem = std::strerror(errno);
  if (problem) files.unlinkat(directory_fd, temporary.c_str());
  return problem;
}

// Renames from to the numbered name: the first number free from `number`,
// never replacing.
std::optional<std::string> rename_to_numbered(FileOps& files, int directory_fd, const std::string& from,
                                              const std::string& name, std::string number) {
  for (int attempt = 0; attempt < kMaxNumberAttempts; ++attempt, number = plus_one(std::move(number))) {
    const std::string backup = numbered_backup_name(name, number);
    if (files.renameat2(directory_fd, from.c_str(), directory_fd, backup.c_str(), RENAME_NOREPLACE) == 0)
      return std::nullopt;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return cannot_make(backup, errno);
    // No RENAME_NOREPLACE here: a name is free when nothing answers to it.
    struct stat taken {};
    if (files.fstatat_entry(directory_fd, backup.c_str(), &taken) == 0) continue;
    if (files.renameat(directory_fd, from.c_str(), directory_fd, backup.c_str()) == 0) return std::nullopt;
    return cannot_make(backup, errno);
  }
  return cannot_make(numbered_backup_name(name, number), EEXIST);
}

}  // namespace

bool backups_wanted(const BackupPolicy& policy) { return policy.control != BackupControl::kNone; }

std::string numbered_backup_name(const std::string& name, std::string_view number) {
  return name + ".~" + std::string(number) + "~";
}

std::string next_backup_number(FileOps& files, int directory_fd, const std::string& name, bool& any) {
  // Digits, not an int: numbers have no limit, as the GNU tools count them.
  std::string highest = "0";
  any = false;
  const std::string start = name + ".~";
  for (const std::string& candidate : files.list_directory_at(directory_fd)) {
    if (!candidate.starts_with(start) || !candidate.ends_with("~") || candidate.size() < start.size() + 2) continue;
    const std::string_view number =
        std::string_view(candidate).substr(start.size(), candidate.size() - start.size() - 1);
    if (!backup_number(number)) continue;
    any = true;
    if (below(highest, number)) highest = number;
  }
  return plus_one(std::move(highest));
}

std::optional<std::string> rename_to_backup(FileOps& files, int directory_fd, const std::string& from,
                                            const std::string& name, const BackupPolicy& policy) {
  if (std::optional<std::string> number = first_backup_number(files, directory_fd, name, policy))
    return rename_to_numbered(files, directory_fd, from, name, std::move(*number));
  const std::string backup = name + policy.suffix;
  if (files.renameat(directory_fd, from.c_str(), directory_fd, backup.c_str()) != 0) return cannot_make(backup, errno);
  return std::nullopt;
}

std::optional<std::string> link_to_backup(FileOps& files, int directory_fd, const std::string& name, int compared_fd,
                                          const BackupPolicy& policy) {
  // The second name is made under a temporary name first, then renamed to
  // the backup name as the exchange's displaced file would be.
  std::string temporary;
  const int linked = with_free_temporary(name, temporary, [&](const char* candidate) {
    return files.linkat(directory_fd, name.c_str(), directory_fd, candidate, 0);
  });
  if (linked != 0) {
    if (!links_refused(errno)) return cannot_make(name + policy.suffix, errno);
    // The copy is read from the open descriptor, so it holds the compared file's bytes even if
    // name has come to mean another file.
    if (auto problem = copy_to_temporary(files, directory_fd, name, compared_fd, temporary))
      return cannot_make(name + policy.suffix, *problem);
  }
  auto problem = rename_to_backup(files, directory_fd, temporary, name, policy);
  // The file under name was not moved, so only the extra name has to go.
  if (problem) files.unlinkat(directory_fd, temporary.c_str());
  return problem;
}

}  // namespace varnethil
