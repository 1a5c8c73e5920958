#pragma once
// Writes that see a transfer through: interrupted calls and short writes
// are retried until the count is done or a real error comes.

#include <sys/types.h>

#include <cstddef>

namespace varnethil {

class FileOps;

// Writes all size bytes from offset on, each by its position; false on an
// error (errno set), a write that makes no progress counting as a full disk.
bool write_all_at(FileOps& files, int fd, const void* buffer, std::size_t size, off_t offset);

}  // namespace varnethil
