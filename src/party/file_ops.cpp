/*
 * Hands file requests straight to the system, so results and errno reach the caller as the kernel
 * left them. A few methods add fixed flags or turn a directory stream into a list of names. The
 * object holds no state; descriptors passed in stay the caller's, and close() is the call that
 * ends them. The positioned write loop at the end goes through the interface instead, so it works
 * with any FileOps.
 */
#include "party/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>

#include "base/write_all.h"

namespace varnethil {

int PosixFileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileOps::pread(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}
int PosixFileOps::openat(int directory_fd, const char* path, int flags, mode_t mode) {
  return ::openat(directory_fd, path, flags, mode);
}
ssize_t PosixFileOps::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  return ::pwrite(fd, buffer, size, offset);
}
off_t PosixFileOps::lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int PosixFileOps::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int PosixFileOps::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int PosixFileOps::fstatfs(int fd, struct statfs* info) { return ::fstatfs(fd, info); }
// The coarse clock stands still between ticks, as the file systems' stamps do. A finer clock would
// already be past a ctime stamped in the current tick, and stamp_of would call it settled while
// another write could still get the same ctime.
int PosixFileOps::change_clock(struct timespec* now) { return ::clock_gettime(CLOCK_REALTIME_COARSE, now); }
int PosixFileOps::stat(const char* path, struct stat* info) { return ::stat(path, info); }
int PosixFileOps::fstatat_entry(int directory_fd, const char* name, struct stat* info) {
  return ::fstatat(directory_fd, name, info, AT_SYMLINK_NOFOLLOW);
}
int PosixFileOps::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int PosixFileOps::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int PosixFileOps::fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::close(int fd) { return ::close(fd); }
int PosixFileOps::linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) {
  return ::linkat(from_directory_fd, from, to_directory_fd, to, flags);
}
int PosixFileOps::renameat(int from_directory_fd, const char* from, int to_directory_fd, const char* to) {
  return ::renameat(from_directory_fd, from, to_directory_fd, to);
}
int PosixFileOps::renameat2(int from_directory_fd, const char* from, int to_directory_fd, const char* to,
                            unsigned flags) {
  return ::renameat2(from_directory_fd, from, to_directory_fd, to, flags);
}
// With flags 0 this removes a name that is not a directory; a link is removed itself, not its
// target.
int PosixFileOps::unlinkat(int directory_fd, const char* path) { return ::unlinkat(directory_fd, path, 0); }
int PosixFileOps::access_write_at(int directory_fd, const char* name) {
  return ::faccessat(directory_fd, name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW);
}
ssize_t PosixFileOps::readlink(const char* path, char* buffer, std::size_t size) {
  return ::readlink(path, buffer, size);
}
// No terminating NUL is written: the returned length alone bounds the text, as look_at_entry uses
// it.
ssize_t PosixFileOps::readlinkat(int directory_fd, const char* path, char* buffer, std::size_t size) {
  return ::readlinkat(directory_fd, path, buffer, size);
}
// The result goes through a local, so flags keeps its old value when the call fails.
int PosixFileOps::get_inode_flags(int fd, unsigned& flags) {
  int value = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &value) != 0) return -1;
  flags = static_cast<unsigned>(value);
  return 0;
}
// For this call and fgetxattr, size 0 asks only for the length needed; the list is names each
// ended by a NUL.
ssize_t PosixFileOps::flistxattr(int fd, char* list, std::size_t size) { return ::flistxattr(fd, list, size); }
ssize_t PosixFileOps::fgetxattr(int fd, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(fd, name, value, size);
}
int PosixFileOps::fsetxattr(int fd, const char* name, const void* value, std::size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}
int PosixFileOps::fremovexattr(int fd, const char* name) { return ::fremovexattr(fd, name); }

namespace {

// Takes the stream over and closes it.
std::vector<std::string> names_of(DIR* directory) {
  std::vector<std::string> names;
  // A directory that failed to open gives the same empty list as one without entries;
  // find_kept_edits then tries each name itself.
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // Copied, since the entry's storage belongs to the stream and does not outlive it.
    names.emplace_back(entry->d_name);
  }
  ::closedir(directory);
  return names;
}

}  // namespace

std::vector<std::string> PosixFileOps::list_directory(const char* path) { return names_of(::opendir(path)); }

// Opening "." anew also gives the stream its own read position; a dup would share the caller's,
// and a second listing would start where the first ended.
std::vector<std::string> PosixFileOps::list_directory_at(int directory_fd) {
  // A stream of its own, so the caller's descriptor stays open.
  const int own = ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return {};
  DIR* directory = ::fdopendir(own);
  // fdopendir takes the descriptor over only on success, so here it is still to be closed.
  if (directory == nullptr) {
    ::close(own);
    return {};
  }
  return names_of(directory);
}

bool write_all_at(FileOps& files, int fd, const void* buffer, std::size_t size, off_t offset) {
  return write_all_with(
      [&](const void* data, std::size_t count) {
        const ssize_t put = files.pwrite(fd, data, count, offset);
        // Moves on by what was really written: of 502 bytes at offset 0, a write of 200 leaves the
        // other 302 to go to offset 200. A failed call leaves the offset for the retry.
        if (put > 0) offset += put;
        return put;
      },
      buffer, size);
}

}  // namespace varnethil
