#pragma once
// A range of one file copied to the same place in another with its holes
// kept as holes: only the pieces that hold data (found with SEEK_DATA and
// SEEK_HOLE) are read and written, and the copy's length is set at the end
// where a hole ends it, so a hole at the end stays one too. The save and the keeper of unsaved
// edits both copy a long file's tail this way, the keeper from a signal
// handler: the copy allocates nothing, and its system calls are all
// async-signal-safe.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace varnethil {

// The calls the copy makes, each answering as its POSIX namesake does.
class CopyCalls {
 public:
  virtual ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) = 0;
  virtual off_t lseek(int fd, off_t offset, int whence) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;

 protected:
  ~CopyCalls() = default;
};

// The system calls themselves.
class SystemCopyCalls final : public CopyCalls {
 public:
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override;
  off_t lseek(int fd, off_t offset, int whence) override;
  int ftruncate(int fd, off_t length) override;
};

// Told of each piece once it is copied, between pieces: a caller digests
// what went across, or shows that a long copy is still going.
class CopyWatcher {
 public:
  // The `size` bytes from `offset` are copied: `data` holds them, or is
  // null for a hole (zeros, neither read nor written).
  virtual void copied(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) = 0;

 protected:
  ~CopyWatcher() = default;
};

// Copies the bytes of `from` between `start` and `end` to the same offsets
// of `to` (a file no longer than `start`), through `buffer`, and where a
// hole ends the range, sets the length of `to` to where the copy ended:
// `end`, or sooner where `from` ends sooner (what is left of a file cut
// short meanwhile is copied). That end, or -1 with errno set. With `to`
// -1 nothing is written: the watcher alone hears of the pieces (a digest of
// the data and the holes, the holes not read).
off_t copy_keeping_holes(CopyCalls& calls, int from, int to, off_t start, off_t end, std::uint8_t* buffer,
                         std::size_t buffer_size, CopyWatcher* watcher);

}  // namespace varnethil
