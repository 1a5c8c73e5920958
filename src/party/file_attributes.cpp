#include "party/file_attributes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "base/quoted_name.h"
#include "party/file_ops.h"

namespace varnethil {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

using Attributes = std::map<std::string, std::string>;

// A file system without attributes has none to lose.
bool no_attributes_here(int error) { return error == ENOTSUP || error == ENOSYS; }

std::optional<std::vector<std::string>> attribute_names(FileOps& files, int fd) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = files.flistxattr(fd, nullptr, 0);
    if (size < 0) return no_attributes_here(errno) ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::string list(static_cast<std::size_t>(size), '\0');
    const ssize_t got = files.flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // grew meanwhile
    if (got < 0) return std::nullopt;
    std::vector<std::string> names;
    for (std::size_t start = 0; start < static_cast<std::size_t>(got);) {
      const std::size_t end = list.find('\0', start);
      if (end == std::string::npos) break;
      if (end > start) names.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    return names;
  }
  return std::nullopt;
}

std::optional<std::string> attribute_value(FileOps& files, int fd, const std::string& name) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = files.fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = files.fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    value.resize(static_cast<std::size_t>(got));
    return value;
  }
  return std::nullopt;
}

std::optional<Attributes> attributes_of(FileOps& files, int fd) {
  const auto names = attribute_names(files, fd);
  if (!names) return std::nullopt;
  Attributes attributes;
  for (const std::string& name : *names) {
    auto value = attribute_value(files, fd, name);
    if (!value) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return std::nullopt;
    }
    attributes.emplace(name, std::move(*value));
  }
  return attributes;
}

std::string lost(const std::string& name) {
  return name == kAccessList ? "would lose the file's access list"
                             : "would lose the extended attribute " + quoted_name(name, NameCharset::kAscii);
}

std::string gained(const std::string& name) {
  return name == kAccessList ? "would change the file's access list"
                             : "would gain the extended attribute " + quoted_name(name, NameCharset::kAscii);
}

std::optional<std::string> owner_problem(const struct stat& old, const struct stat& now) {
  if (now.st_uid != old.st_uid) return "would change the file's owner";
  if (now.st_gid != old.st_gid) return "would change the file's group";
  return std::nullopt;
}

// Attributes the new file has that differ from the old file's.
std::optional<std::string> attribute_problem(const Attributes& old, const Attributes& now) {
  for (const auto& [name, value] : old) {
    const auto found = now.find(name);
    if (found == now.end() || found->second != value) return lost(name);
  }
  for (const auto& [name, value] : now)
    if (!old.contains(name)) return gained(name);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> copy_file_attributes(FileOps& files, int old_fd, int new_fd) {
  struct stat old {
  }, now{};
  if (files.fstat(old_fd, &old) != 0 || files.fstat(new_fd, &now) != 0) return std::string(std::strerror(errno));

  // 1. Owner and group, only where they differ: a file system that cannot
  // change them (FAT through FUSE) still saves a file that keeps them.
  if (owner_problem(old, now) && files.fchown(new_fd, old.st_uid, old.st_gid) != 0) return owner_problem(old, now);

  // 2. Every attribute of the old file, the access list included; none the
  // old file lacks (such as one inherited from the directory's default).
  const auto old_attributes = attributes_of(files, old_fd);
  if (!old_attributes) return std::string("cannot read the file's extended attributes: ") + std::strerror(errno);
  auto new_attributes = attributes_of(files, new_fd);
  if (!new_attributes) return std::string("cannot read the new file's extended attributes: ") + std::strerror(errno);
  for (const auto& [name, value] : *old_attributes) {
    const auto found = new_attributes->find(name);
    if (found != new_attributes->end() && found->second == value) continue;
    if (files.fsetxattr(new_fd, name.c_str(), value.data(), value.size()) != 0) return lost(name);
  }
  for (const auto& [name, value] : *new_attributes)
    if (!old_attributes->contains(name) && files.fremovexattr(new_fd, name.c_str()) != 0) return gained(name);

  // 3. The mode last, where it still differs: the access list has set the
  // group bits already, and a change of owner may have cleared set-id bits.
  if (files.fstat(new_fd, &now) != 0) return std::string(std::strerror(errno));
  if ((now.st_mode & 07777) != (old.st_mode & 07777) && files.fchmod(new_fd, old.st_mode & 07777) != 0)
    return std::string("would change the file's mode");

  // What the new file really has.
  if (files.fstat(new_fd, &now) != 0) return std::string(std::strerror(errno));
  if (auto problem = owner_problem(old, now)) return problem;
  if ((now.st_mode & 07777) != (old.st_mode & 07777)) return std::string("would change the file's mode");
  new_attributes = attributes_of(files, new_fd);
  if (!new_attributes) return std::string("cannot read the new file's extended attributes: ") + std::strerror(errno);
  return attribute_problem(*old_attributes, *new_attributes);
}

}  // namespace varnethil
