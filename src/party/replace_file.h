#pragma once
// Replacing a file's contents without ever leaving it damaged: the new bytes
// go to a new file in the same directory, which gets the old file's owner
// and mode, is flushed and then renamed over it, so the file holds either its
// old bytes or all of the new ones. The new file has no name until just
// before the rename where the file system allows (O_TMPFILE), so a process
// killed mid-save leaves nothing behind; elsewhere it is made under a hidden
// temporary name.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace varnethil {

class FileOps;

// The name of the attempt-th temporary name tried for a file called name in
// the same directory by process pid: hidden, unique to the process, and
// within NAME_MAX however long name is (its end is cut off to fit).
std::string temporary_name_for(const std::string& name, pid_t pid, int attempt);
// The same for this process, with target's directory in front.
std::string temporary_name_beside(const std::string& target, int attempt);

struct ReplaceResult {
  // The new contents are in place.
  bool replaced = false;
  // When not replaced, why not (errno's text, or the step's own reason);
  // when replaced, a doubt that the change lasts a crash; else empty.
  std::string problem;
};

// Writes size bytes to path as above. A link at path stays and the file it
// points to is replaced. Unless replaced, the old file is untouched and no
// temporary file is left. A file the user may not write, or whose owner,
// group or mode the new file cannot be given, is not replaced. Temporary
// names of this kind beside the target, left by processes that are gone,
// are removed first.
ReplaceResult replace_file_contents(FileOps& files, const std::string& path, const void* bytes, std::size_t size);

}  // namespace varnethil
