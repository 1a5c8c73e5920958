#pragma once
// A fresh temporary directory as the current directory for one test, removed
// afterwards, and small helpers to put files in it and read them back.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "party/file_ops.h"
#include "party/party_image.h"

namespace varnethil::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes image_bytes(const PartyImage& image) { return Bytes(image.data(), image.data() + kPartyFileSize); }

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& path() const { return path_; }

 public:
  static void write_file(const std::string& name, const Bytes& bytes);
  static Bytes read_file(const std::string& name);
  // The names in a directory, "." and ".." left out.
  static std::set<std::string> names_in(const std::string& directory = ".");

 private:
  std::string previous_;
  std::string path_;
};

// Real file calls with faults on demand: a chosen step fails with a chosen
// error, and reads and writes can be made to trickle (an interruption before
// every call that moves a single byte). kUnnamed is the creation of an
// unnamed new file (O_TMPFILE), kCreate that of a named one; kFsync is the
// new file's flush, kDirectoryFsync the directory's; kLink the naming of
// the unnamed file, kBackupLink a link made for a backup.
class FaultyFileOps : public PosixFileOps {
 public:
  enum class Step {
    kNone,
    kOpenForRead,
    kRead,
    kOpenDirectory,
    kUnnamed,
    kCreate,
    kWrite,
    kFchown,
    kFchmod,
    kFsync,
    kLink,
    kClose,
    kRename,
    kDirectoryFsync,
    kGetXattr,
    kSetXattr,
    kBackupLink,
    kTruncate,
  };
  Step fail_at = Step::kNone;
  int error = EIO;
  bool trickle = false;
  // Non-zero: the error every unnamed creation gets, as from a file system
  // without O_TMPFILE, whatever fail_at says.
  int unnamed_refusal = 0;
  // Non-zero: the error every rename with flags gets (exchange, no-replace),
  // as from FUSE or FAT.
  int rename_flags_refusal = 0;
  // Links through /proc/self/fd fail as without /proc.
  bool no_proc = false;

  int open(const char* path, int flags, mode_t mode) override;
  int openat(int directory_fd, const char* path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t fgetxattr(int fd, const char* name, void* value, std::size_t size) override;
  int fsetxattr(int fd, const char* name, const void* value, std::size_t size) override;
  int renameat2(int from_directory_fd, const char* from, int to_directory_fd, const char* to, unsigned flags) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override;
  int ftruncate(int fd, off_t length) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int fchmod(int fd, mode_t mode) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) override;
  int renameat(int from_directory_fd, const char* from, int to_directory_fd, const char* to) override;

 private:
  bool interrupt_next();
  int fail();
  bool interrupted_ = false;
};

}  // namespace varnethil::testing
