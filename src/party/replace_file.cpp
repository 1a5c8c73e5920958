#include "party/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "party/file_ops.h"
#include "party/held_signals.h"
#include "party/link_target.h"
#include "party/whole_io.h"

namespace varnethil {

namespace {

constexpr int kMaxNameAttempts = 100;

// Drops a temporary file that will not be used, keeping the errno of the
// step that failed.
bool abandon(FileOps& files, int fd, const std::string& temporary) {
  const int failure = errno;
  if (fd >= 0) files.close(fd);
  files.unlink(temporary.c_str());
  errno = failure;
  return false;
}

// So the rename itself survives a crash. Some file systems cannot flush a
// directory; the new file is in place by now either way.
void flush_directory(FileOps& files, const std::string& target) {
  const std::string prefix = directory_prefix(target);
  const std::string directory = prefix.empty() ? "." : prefix;
  const int fd = files.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return;
  files.fsync(fd);
  files.close(fd);
}

}  // namespace

std::string temporary_name_beside(const std::string& target, int attempt) {
  return directory_prefix(target) + "." + last_component(target) + "." + std::to_string(::getpid()) + "." +
         std::to_string(attempt) + ".tmp";
}

bool replace_file_contents(FileOps& files, const std::string& path, const void* bytes, std::size_t size) {
  const std::optional<std::string> resolved = resolve_link_target(files, path);
  if (!resolved) {
    errno = ELOOP;
    return false;
  }
  const std::string& target = *resolved;

  struct stat old {};
  const bool existed = files.stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    errno = EISDIR;
    return false;
  }
  // A write-protected file is left as it is, as writing it in place would.
  if (existed && files.access_write(target.c_str()) != 0) return false;

  {
    HeldSignals held;

    // A new file starts private and takes the old file's bits once it holds
    // the new bytes; with no old file it is made as any new file would be.
    const mode_t create_mode = existed ? 0600 : 0666;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kMaxNameAttempts && fd < 0; ++attempt) {
      temporary = temporary_name_beside(target, attempt);
      fd = files.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, create_mode);
      if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    if (!write_all(files, fd, bytes, size)) return abandon(files, fd, temporary);
    // Where the file system keeps no permission bits, the file stays as made.
    if (existed) files.fchmod(fd, old.st_mode & 07777);
    if (files.fsync(fd) != 0) return abandon(files, fd, temporary);
    if (files.close(fd) != 0) return abandon(files, -1, temporary);
    if (files.rename(temporary.c_str(), target.c_str()) != 0) return abandon(files, -1, temporary);
  }
  flush_directory(files, target);
  return true;
}

}  // namespace varnethil
