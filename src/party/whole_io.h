#pragma once
// Reads and writes that see a transfer through: interrupted calls and short
// transfers are retried until the count is done, the file ends or a real
// error comes.

#include <sys/types.h>

#include <cstddef>

namespace varnethil {

class FileOps;

// Reads until size bytes are in or the file ends; the count read, or -1 on
// an error.
ssize_t read_up_to(FileOps& files, int fd, void* buffer, std::size_t size);

// Writes all size bytes from the start of the file, each by its position;
// false on an error (errno set), a write that makes no progress counting as
// a full disk.
bool write_all(FileOps& files, int fd, const void* buffer, std::size_t size);

}  // namespace varnethil
