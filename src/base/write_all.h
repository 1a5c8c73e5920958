#pragma once
// The one loop that sees a write through: interrupted calls and short writes
// are retried until every byte is out or a real error comes.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varnethil {

// Writes all size bytes through write_some(data, count), which answers as
// write(2) does. False on an error (errno set), a write that makes no
// progress counting as a full disk (ENOSPC).
template <typename WriteSome>
bool write_all_with(WriteSome&& write_some, const void* buffer, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = write_some(bytes + done, size - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// All of bytes to the descriptor fd; async-signal-safe.
bool write_all(int fd, const void* bytes, std::size_t size);
inline bool write_all(int fd, std::string_view bytes) { return write_all(fd, bytes.data(), bytes.size()); }

}  // namespace varnethil
