#pragma once
// Replacing a file's contents without ever leaving it damaged: the new bytes
// go to a temporary file beside it, which is flushed and renamed over it, so
// the file holds either its old bytes or all of the new ones.

#include <cstddef>
#include <string>

namespace varnethil {

class FileOps;

// The name of the attempt-th temporary file tried for target: hidden, in
// the same directory, unique to this process.
std::string temporary_name_beside(const std::string& target, int attempt);

// Writes size bytes to path as above. A link at path stays and the file it
// points to is replaced; the old file's permission bits are kept. On false
// (errno set) the old file is untouched and no temporary file is left. A
// file the user may not write is not replaced.
bool replace_file_contents(FileOps& files, const std::string& path, const void* bytes, std::size_t size);

}  // namespace varnethil
