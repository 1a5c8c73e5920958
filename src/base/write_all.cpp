/*
 * Gives write_all_with a plain write(2) on fd; the retries happen there.
 */
#include "base/write_all.h"

#include <unistd.h>

namespace varnethil {

bool write_all(int fd, const void* bytes, std::size_t size) {
  return write_all_with([fd](const void* data, std::size_t count) { return ::write(fd, data, count); }, bytes, size);
}

}  // namespace varnethil
