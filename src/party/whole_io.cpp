/*
 * Drives the shared write loop with positional writes.
 */
#include "party/whole_io.h"

#include <cerrno>
#include <cstdint>

#include "base/write_all.h"
#include "party/file_ops.h"

namespace varnethil {

bool write_all_at(FileOps& files, int fd, const void* buffer, std::size_t size, off_t offset) {
  return write_all_with(
      [&](const void* data, std::size_t count) {
        const ssize_t put = files.pwrite(fd, data, count, offset);
        // The next attempt must begin after the bytes already written; an error leaves offset
        // alone.
        if (put > 0) offset += put;
        return put;
      },
      buffer, size);
}

}  // namespace varnethil
