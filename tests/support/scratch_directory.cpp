/*
 * Gives each test its own current directory, and puts a layer over the real file calls that can
 * make a chosen one fail. Relative names in the helpers resolve inside that directory between
 * SetUp and TearDown. Each faulty call first checks the public switches, then either sets errno
 * and returns -1 or passes on to PosixFileOps, so whatever does not fail really happens on disk.
 * The refusal switches are checked before fail_at, which lets a test combine one of them with a
 * later failing step.
 */
#include "support/scratch_directory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace varnethil::testing {

// A failed ASSERT returns from here, but GoogleTest still runs TearDown; each member is therefore
// set only once its step has succeeded, and stays empty otherwise.
void ScratchDirectoryTest::SetUp() {
  char previous[PATH_MAX];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  previous_ = previous;
  std::string pattern = (std::filesystem::temp_directory_path() / "varnethil-party-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable string, and the real name is known
  // only afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  path_ = pattern;
  ASSERT_EQ(::chdir(path_.c_str()), 0);
}

// Leaves the directory before deleting it: a process left in a removed directory would fail the
// getcwd of the next SetUp.
void ScratchDirectoryTest::TearDown() {
  if (!previous_.empty()) {
    EXPECT_EQ(::chdir(previous_.c_str()), 0);
  }
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

void ScratchDirectoryTest::write_file(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

// A file that cannot be opened reads as empty, just like one of zero length; names_in tells the
// two apart.
Bytes ScratchDirectoryTest::read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> ScratchDirectoryTest::names_in(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

// Alternates while trickle is on: the first call reports EINTR, the second goes through, and so
// on. pread and pwrite share this state, so moving 3 bytes takes 6 calls.
bool FaultyFileOps::interrupt_next() {
  if (!trickle) return false;
  interrupted_ = !interrupted_;
  if (interrupted_) errno = EINTR;
  return interrupted_;
}

int FaultyFileOps::ftruncate(int fd, off_t length) {
  return fail_at == Step::kTruncate ? fail() : PosixFileOps::ftruncate(fd, length);
}

int FaultyFileOps::fail() {
  errno = error;
  return -1;
}

int FaultyFileOps::open(const char* path, int flags, mode_t mode) {
  if (fail_at == Step::kOpenDirectory && (flags & O_DIRECTORY)) return fail();
  // O_RDONLY is 0 on Linux and cannot be tested as a bit, hence the comparison under O_ACCMODE.
  // Directories are left to kOpenDirectory.
  if (fail_at == Step::kOpenForRead && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY)) return fail();
  return PosixFileOps::open(path, flags, mode);
}

int FaultyFileOps::openat(int directory_fd, const char* path, int flags, mode_t mode) {
  // O_TMPFILE includes the O_DIRECTORY bit, so the whole mask must match; a plain & would also
  // catch ordinary directory opens.
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    if (unnamed_refusal != 0) {
      errno = unnamed_refusal;
      return -1;
    }
    if (fail_at == Step::kUnnamed) return fail();
  }
  if (fail_at == Step::kCreate && (flags & O_CREAT)) return fail();
  if (fail_at == Step::kOpenForRead && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY)) return fail();
  return PosixFileOps::openat(directory_fd, path, flags, mode);
}

ssize_t FaultyFileOps::pread(int fd, void* buffer, std::size_t size, off_t offset) {
  if (fail_at == Step::kRead) return fail();
  if (interrupt_next()) return -1;
  // A size of 0 is passed on unchanged rather than raised to 1, which would write past an empty
  // buffer.
  return PosixFileOps::pread(fd, buffer, trickle && size > 0 ? 1 : size, offset);
}

ssize_t FaultyFileOps::fgetxattr(int fd, const char* name, void* value, std::size_t size) {
  return fail_at == Step::kGetXattr ? fail() : PosixFileOps::fgetxattr(fd, name, value, size);
}

int FaultyFileOps::fsetxattr(int fd, const char* name, const void* value, std::size_t size) {
  return fail_at == Step::kSetXattr ? fail() : PosixFileOps::fsetxattr(fd, name, value, size);
}

int FaultyFileOps::renameat2(int from_directory_fd, const char* from, int to_directory_fd, const char* to,
                             unsigned flags) {
  // Only renames with flags are refused here; one with flags 0 goes on, so a fallback to a plain
  // rename can succeed or meet kRename, which renameat honours too.
  if (flags != 0 && rename_flags_refusal != 0) {
    errno = rename_flags_refusal;
    return -1;
  }
  if (fail_at == Step::kRename) return fail();
  return PosixFileOps::renameat2(from_directory_fd, from, to_directory_fd, to, flags);
}

ssize_t FaultyFileOps::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  if (fail_at == Step::kWrite) return fail();
  if (interrupt_next()) return -1;
  return PosixFileOps::pwrite(fd, buffer, trickle && size > 0 ? 1 : size, offset);
}

int FaultyFileOps::fchown(int fd, uid_t owner, gid_t group) {
  return fail_at == Step::kFchown ? fail() : PosixFileOps::fchown(fd, owner, group);
}

int FaultyFileOps::fchmod(int fd, mode_t mode) {
  return fail_at == Step::kFchmod ? fail() : PosixFileOps::fchmod(fd, mode);
}

int FaultyFileOps::fsync(int fd) {
  struct stat info {};
  // The descriptor itself tells which flush this is; if fstat fails it counts as a file's.
  const bool directory = PosixFileOps::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
  if (fail_at == (directory ? Step::kDirectoryFsync : Step::kFsync)) return fail();
  return PosixFileOps::fsync(fd);
}

int FaultyFileOps::close(int fd) {
  // The descriptor is gone even when close reports an error.
  const int result = PosixFileOps::close(fd);
  return fail_at == Step::kClose ? fail() : result;
}

int FaultyFileOps::linkat(int from_directory_fd, const char* from, int to_directory_fd, const char* to, int flags) {
  // The source path tells the two kinds of link apart, so no_proc leaves backup links working.
  const bool through_proc = std::string_view(from).starts_with("/proc/self/fd/");
  if (through_proc && no_proc) {
    errno = ENOENT;
    return -1;
  }
  if (fail_at == (through_proc ? Step::kLink : Step::kBackupLink)) return fail();
  return PosixFileOps::linkat(from_directory_fd, from, to_directory_fd, to, flags);
}

int FaultyFileOps::renameat(int from_directory_fd, const char* from, int to_directory_fd, const char* to) {
  return fail_at == Step::kRename ? fail() : PosixFileOps::renameat(from_directory_fd, from, to_directory_fd, to);
}

}  // namespace varnethil::testing
