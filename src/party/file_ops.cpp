#include "party/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace varnethil {

int PosixFileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileOps::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t PosixFileOps::write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int PosixFileOps::fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
int PosixFileOps::stat(const char* path, struct stat* info) { return ::stat(path, info); }
int PosixFileOps::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int PosixFileOps::fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::close(int fd) { return ::close(fd); }
int PosixFileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int PosixFileOps::unlink(const char* path) { return ::unlink(path); }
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
