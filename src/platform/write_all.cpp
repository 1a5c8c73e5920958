/*
 * Passes write_all_with a callable that runs write(2) on the descriptor, plus the bytes.
 */
#include "platform/write_all.h"

#include <unistd.h>

namespace varnethil {

bool write_all(int fd, std::string_view bytes) {
  return write_all_with([fd](const void* data, std::size_t count) { return ::write(fd, data, count); }, bytes.data(),
                        bytes.size());
}

}  // namespace varnethil
