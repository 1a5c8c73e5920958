#include "party/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace varnethil {

int PosixFileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileOps::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
int PosixFileOps::openat(int directory_fd, const char* path, int flags, mode_t mode) {
  return ::openat(directory_fd, path, flags, mode);
}
ssize_t PosixFileOps::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  return ::pwrite(fd, buffer, size, offset);
}
int PosixFileOps::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int PosixFileOps::stat(const char* path, struct stat* info) { return ::stat(path, info); }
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
int PosixFileOps::unlinkat(int directory_fd, const char* path) { return ::unlinkat(directory_fd, path, 0); }
int PosixFileOps::access_write(const char* path) { return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS); }
ssize_t PosixFileOps::readlink(const char* path, char* buffer, std::size_t size) {
  return ::readlink(path, buffer, size);
}

std::vector<std::string> PosixFileOps::list_directory(const char* path) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(path);
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(directory);
  return names;
}

}  // namespace varnethil
