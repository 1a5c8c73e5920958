#include "party/party_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "party/file_ops.h"
#include "party/link_target.h"
#include "party/party_image.h"

namespace varnethil {

namespace {

constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string reason_for(const struct stat& info) {
  return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

// Opens name as named, following links as the kernel allows. Opening never
// blocks, so a FIFO or a device under that name is refused, not waited on.
int open_regular_file(FileOps& files, const std::string& name, std::string& reason, int& error) {
  const int fd = files.open(name.c_str(), kOpenFlags, 0);
  if (fd < 0) {
    error = errno;
    reason = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (files.fstat(fd, &info) != 0) {
    error = errno;
    reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    error = 0;
    reason = reason_for(info);
  } else {
    return fd;
  }
  files.close(fd);
  return -1;
}

// In a directory: party.sav, or where it is missing a name that differs from
// it only in case; where party.sav opens but the listing holds only such a
// name, that name. Any other path is the party file itself. The name opened,
// or the one that failed, goes to chosen.
int open_party_file(FileOps& files, const std::string& path, std::string& chosen, std::string& reason) {
  struct stat info {};
  int error = 0;
  if (files.stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    chosen = path;
    return open_regular_file(files, path, reason, error);
  }
  chosen = path_in_directory(path, kPartyFileName);
  int fd = open_regular_file(files, chosen, reason, error);
  if (fd >= 0) {
    // A file system that ignores case (FAT) opens PARTY.SAV as party.sav;
    // the directory's own listing has the name it keeps, and the save must
    // keep it too.
    const std::vector<std::string> names = files.list_directory(path.c_str());
    if (std::find(names.begin(), names.end(), kPartyFileName) != names.end()) return fd;
    const std::vector<std::string> variants = party_file_case_variants(files, path);
    if (variants.size() != 1) return fd;
    const std::string listed = path_in_directory(path, variants.front());
    const int listed_fd = open_regular_file(files, listed, reason, error);
    if (listed_fd < 0) return fd;
    files.close(fd);
    chosen = listed;
    return listed_fd;
  }
  if (error != ENOENT) return fd;
  for (const std::string& variant : party_file_case_variants(files, path)) {
    std::string variant_reason;
    int variant_error = 0;
    fd = open_regular_file(files, path_in_directory(path, variant), variant_reason, variant_error);
    if (fd >= 0) {
      chosen = path_in_directory(path, variant);
      return fd;
    }
  }
  return -1;
}

// The directory that holds target, named so that it can be opened.
std::string directory_of(const std::string& target) {
  std::string prefix = directory_prefix(target);
  if (prefix.empty()) return ".";
  if (prefix.size() > 1) prefix.pop_back();
  return prefix;
}

LoadResult failed(const std::string& path, std::string reason) {
  return LoadResult{LoadedFile{}, FileFailure{FileAction::kRead, path, std::move(reason)}};
}

}  // namespace

LoadResult load_party(FileOps& files, const std::string& path, PartyImage& image, TailReading reading) {
  std::string chosen;
  std::string reason;
  const UniqueFd as_named(open_party_file(files, path, chosen, reason));
  if (!as_named.valid()) return failed(chosen, reason);

  // The final directory and name, the ones every save works through.
  const std::optional<std::string> target = resolve_link_target(files, chosen);
  if (!target) return failed(chosen, std::strerror(ELOOP));
  const std::string directory_path = directory_of(*target);
  const std::string name = last_component(*target);
  UniqueFd directory(files.open(directory_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
  if (!directory.valid()) return failed(chosen, std::strerror(errno));
  UniqueFd file(files.openat(directory.get(), name.c_str(), kOpenFlags | O_NOFOLLOW, 0));
  if (!file.valid()) return failed(chosen, std::strerror(errno));
  struct stat first {
  }, second{};
  if (files.fstat(as_named.get(), &first) != 0 || files.fstat(file.get(), &second) != 0)
    return failed(chosen, std::strerror(errno));
  if (first.st_dev != second.st_dev || first.st_ino != second.st_ino)
    return failed(chosen, "changed while it was being opened");

  // A file that cannot be read as far as it is read is treated as one that
  // cannot be opened. A tail known by its stamp is not read here; should it
  // prove unreadable, the save's copy fails and nothing is replaced.
  FileBytes bytes;
  if (!read_file_bytes(files, file.get(), bytes, reading)) return failed(chosen, std::strerror(errno));
  image = PartyImage{};
  if (!bytes.head.empty()) std::memcpy(image.data(), bytes.head.data(), bytes.head.size());
  return LoadResult{LoadedFile(std::move(directory), std::move(file), chosen, directory_path, name, bytes), {}};
}

}  // namespace varnethil
