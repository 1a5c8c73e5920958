#include "party/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace varnethil {

int PosixFileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixFileOps::read(int fd, void* buffer, std::size_t size) { return ::read(fd, buffer, size); }
ssize_t PosixFileOps::write(int fd, const void* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int PosixFileOps::fsync(int fd) { return ::fsync(fd); }
int PosixFileOps::close(int fd) { return ::close(fd); }
int PosixFileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int PosixFileOps::unlink(const char* path) { return ::unlink(path); }

}  // namespace varnethil
