#pragma once
// Giving a new file everything the old one had: owner, group, extended
// attributes (the access list among them) and mode, in an order that never
// leaves it more open than the old file, each call made only where
// something differs, and the result checked.

#include <optional>
#include <string>

namespace varnethil {

class FileOps;

// Makes new_fd's owner, group, attributes and mode those of old_fd, and
// checks them; the problem when one would differ ("would change the file's
// owner", "would lose the file's access list", ...).
std::optional<std::string> copy_file_attributes(FileOps& files, int old_fd, int new_fd);

}  // namespace varnethil
