#include "platform/hole_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/write_all.h"

namespace varnethil {

ssize_t SystemCopyCalls::pread(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}
ssize_t SystemCopyCalls::pwrite(int fd, const void* buffer, std::size_t size, off_t offset) {
  return ::pwrite(fd, buffer, size, offset);
}
off_t SystemCopyCalls::lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
int SystemCopyCalls::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }

namespace {

// Where the data from `offset` on begins and where it ends, as far as
// `end`: [data, hole). A file system that cannot tell has data throughout.
void next_data(CopyCalls& calls, int fd, off_t offset, off_t end, off_t& data, off_t& hole) {
  data = calls.lseek(fd, offset, SEEK_DATA);
  if (data < 0) {
    // ENXIO: nothing but a hole to the file's end.
    data = errno == ENXIO ? end : offset;
    hole = end;
    return;
  }
  data = std::min(data, end);
  hole = calls.lseek(fd, data, SEEK_HOLE);
  if (hole < 0 || hole > end) hole = end;
}

}  // namespace

off_t copy_keeping_holes(CopyCalls& calls, int from, int to, off_t start, off_t end, std::uint8_t* buffer,
                         std::size_t buffer_size, CopyWatcher* watcher) {
  const off_t size = calls.lseek(from, 0, SEEK_END);
  if (size < 0) return -1;
  end = std::max(start, std::min(end, size));
  off_t offset = start;
  off_t written_to = start;
  while (offset < end) {
    off_t data = offset, hole = end;
    next_data(calls, from, offset, end, data, hole);
    if (data > offset && watcher != nullptr)
      watcher->copied(static_cast<std::uint64_t>(offset), nullptr, static_cast<std::uint64_t>(data - offset));
    for (offset = data; offset < hole;) {
      const std::size_t want =
          static_cast<std::size_t>(std::min<off_t>(hole - offset, static_cast<off_t>(buffer_size)));
      const ssize_t got = calls.pread(from, buffer, want, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return -1;
      if (got == 0) {
        // Cut short since the copy began: it ends here.
        end = offset;
        break;
      }
      off_t at = offset;
      const bool written = to < 0 || write_all_with(
                                         [&](const void* bytes, std::size_t count) {
                                           const ssize_t put = calls.pwrite(to, bytes, count, at);
                                           if (put > 0) at += put;
                                           return put;
                                         },
                                         buffer, static_cast<std::size_t>(got));
      if (!written) return -1;
      if (watcher != nullptr)
        watcher->copied(static_cast<std::uint64_t>(offset), buffer, static_cast<std::uint64_t>(got));
      offset += got;
      written_to = offset;
    }
  }
  // Only a hole at the end needs the length set: some file systems (FAT
  // through FUSE) refuse to set it at all.
  while (to >= 0 && written_to < end && calls.ftruncate(to, end) != 0)
    if (errno != EINTR) return -1;
  return end;
}

}  // namespace varnethil
