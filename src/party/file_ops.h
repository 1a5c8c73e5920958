#pragma once
// The file layer party.sav is read and written through: thin POSIX calls,
// behind an interface so a test can make any step fail. Each call answers as
// its POSIX namesake does (-1 with errno set on failure).

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/hole_copy.h"

namespace varnethil {

// pread, pwrite, lseek and ftruncate come with the copy's calls.
class FileOps : public CopyCalls {
 public:
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, mode_t mode) = 0;
  virtual int openat(int directory_fd, const char* path, int flags, mode_t mode) = 0;
  virtual int fstat(int fd, struct stat* info) = 0;
  virtual int fstatfs(int fd, struct statfs* info) = 0;
  // The clock the file systems stamp changes with (CLOCK_REALTIME_COARSE).
  virtual int change_clock(struct timespec* now) = 0;
  // Follows links.
  virtual int stat(const char* path, struct stat* info) = 0;
  // Never follows a link at the end.
  virtual int fstatat_entry(int directory_fd, const char* name, struct stat* info) = 0;
  virtual int fchown(int fd, uid_t owner, gid_t group) = 0;
  virtual int fchmod(int fd, mode_t mode) = 0;
  virtual int fsync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) = 0;
  virtual int renameat(int from_directory_fd, const char* from, int to_directory_fd, const char* to) = 0;
  // renameat2: RENAME_EXCHANGE or RENAME_NOREPLACE.
  virtual int renameat2(int from_directory_fd, const char* from, int to_directory_fd, const char* to,
                        unsigned flags) = 0;
  virtual int unlinkat(int directory_fd, const char* path) = 0;
  // Whether the calling user may write the entry (effective ids), not
  // following a link.
  virtual int access_write_at(int directory_fd, const char* name) = 0;
  virtual ssize_t readlink(const char* path, char* buffer, std::size_t size) = 0;
  virtual ssize_t readlinkat(int directory_fd, const char* path, char* buffer, std::size_t size) = 0;
  // The inode flags (FS_IOC_GETFLAGS) into flags.
  virtual int get_inode_flags(int fd, unsigned& flags) = 0;
  virtual ssize_t flistxattr(int fd, char* list, std::size_t size) = 0;
  virtual ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) = 0;
  virtual int fsetxattr(int fd, const char* name, const void* value, std::size_t size) = 0;
  virtual int fremovexattr(int fd, const char* name) = 0;
  // The names in a directory, "." and ".." left out; empty when it cannot be
  // read.
  virtual std::vector<std::string> list_directory(const char* path) = 0;
  virtual std::vector<std::string> list_directory_at(int directory_fd) = 0;
};

// The real calls.
class PosixFileOps : public FileOps {
 public:
  int open(const char* path, int flags, mode_t mode) override;
  int openat(int directory_fd, const char* path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int ftruncate(int fd, off_t length) override;
  int fstat(int fd, struct stat* info) override;
  int fstatfs(int fd, struct statfs* info) override;
  int change_clock(struct timespec* now) override;
  int stat(const char* path, struct stat* info) override;
  int fstatat_entry(int directory_fd, const char* name, struct stat* info) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int fchmod(int fd, mode_t mode) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) override;
  int renameat(int from_directory_fd, const char* from, int to_directory_fd, const char* to) override;
  int renameat2(int from_directory_fd, const char* from, int to_directory_fd, const char* to, unsigned flags) override;
  int unlinkat(int directory_fd, const char* path) override;
  int access_write_at(int directory_fd, const char* name) override;
  ssize_t readlink(const char* path, char* buffer, std::size_t size) override;
  ssize_t readlinkat(int directory_fd, const char* path, char* buffer, std::size_t size) override;
  int get_inode_flags(int fd, unsigned& flags) override;
  ssize_t flistxattr(int fd, char* list, std::size_t size) override;
  ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) override;
  int fsetxattr(int fd, const char* name, const void* value, std::size_t size) override;
  int fremovexattr(int fd, const char* name) override;
  std::vector<std::string> list_directory(const char* path) override;
  std::vector<std::string> list_directory_at(int directory_fd) override;
};

// Writes all size bytes from offset on, each by its position, through the
// one write-all loop: interrupted calls and short writes are retried. False
// on an error (errno set), a write that makes no progress counting as a
// full disk.
bool write_all_at(FileOps& files, int fd, const void* buffer, std::size_t size, off_t offset);

}  // namespace varnethil
