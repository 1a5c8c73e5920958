#include "party/whole_io.h"

#include <cerrno>
#include <cstdint>

#include "party/file_ops.h"
#include "platform/write_all.h"

namespace varnethil {

ssize_t read_up_to(FileOps& files, int fd, void* buffer, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = files.read(fd, bytes + filled, size - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(filled);
}

bool write_all(FileOps& files, int fd, const void* buffer, std::size_t size) {
  off_t offset = 0;
  return write_all_with(
      [&](const void* data, std::size_t count) {
        const ssize_t put = files.pwrite(fd, data, count, offset);
        if (put > 0) offset += put;
        return put;
      },
      buffer, size);
}

}  // namespace varnethil
