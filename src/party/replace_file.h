#pragma once
// The temporary names a save's new file (and a copied backup) go by before
// they take their final name: hidden, unique to the process, within NAME_MAX
// however long the name is, and removed by the next save when the process
// that made one is gone.

#include <sys/types.h>

#include <string>

namespace varnethil {

class FileOps;

// The attempt-th temporary name tried for a file called name in the same
// directory by process pid (its end is cut off to fit NAME_MAX).
std::string temporary_name_for(const std::string& name, pid_t pid, int attempt);
// The same for this process, with target's directory in front.
std::string temporary_name_beside(const std::string& target, int attempt);

// Removes temporary names of this kind for name left by processes that are
// gone.
void remove_stale_temporaries(FileOps& files, int directory_fd, const std::string& name);

// A new file of mode 0600 under the first free temporary name, which goes
// to temporary; its descriptor, or -1 with errno set.
int create_named_temporary(FileOps& files, int directory_fd, const std::string& name, std::string& temporary);

}  // namespace varnethil
