#pragma once
// The temporary names a save's new file (and a copied backup) go by before
// they take their final name: hidden, unique to the process, within NAME_MAX
// however long the name is, and removed by the next save when the process
// that made one is gone.

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

namespace varnethil {

class FileOps;

// name with its end cut off so that `reserved` more bytes fit beside it
// within NAME_MAX: how every name made from the party file's stays a name
// however long that one is.
std::string name_cut_to_fit(const std::string& name, std::size_t reserved);

// The attempt-th temporary name tried for a file called name in the same
// directory by process pid (its end is cut off to fit NAME_MAX).
std::string temporary_name_for(const std::string& name, pid_t pid, int attempt);

// How many temporary names a process tries for one file.
constexpr int kTemporaryNameAttempts = 100;

// Calls make(temporary) with this process's temporary names for name in
// turn, each placed in temporary, while make answers -1 with EEXIST (the
// name is taken); gives make's last answer, or -1 with EEXIST once every
// name has been tried.
template <typename Make>
int with_free_temporary(const std::string& name, std::string& temporary, Make&& make) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    temporary = temporary_name_for(name, ::getpid(), attempt);
    const int answer = make(temporary.c_str());
    if (answer >= 0 || errno != EEXIST) return answer;
  }
  errno = EEXIST;
  return -1;
}

// Removes temporary names of this kind for name left by processes that are
// gone.
void remove_stale_temporaries(FileOps& files, int directory_fd, const std::string& name);

// A new file of mode 0600 under the first free temporary name, which goes
// to temporary; its descriptor, or -1 with errno set.
int create_named_temporary(FileOps& files, int directory_fd, const std::string& name, std::string& temporary);

}  // namespace varnethil
