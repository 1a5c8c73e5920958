#pragma once
// Keeping the file a save displaces, as the GNU tools' --backup does: under
// NAME + suffix (simple) or NAME.~N~ (numbered), never opening an existing
// backup name for writing and never reading through a link.

#include <optional>
#include <string>
#include <string_view>

#include "party/backup_policy.h"

namespace varnethil {

class FileOps;

// Whether the policy keeps any backup.
bool backups_wanted(const BackupPolicy& policy);

// Renames the displaced file, now under from, to its backup name; the
// problem, if any.
std::optional<std::string> rename_to_backup(FileOps& files, int directory_fd, const std::string& from,
                                            const std::string& name, const BackupPolicy& policy);

// Gives the file under name, open as compared_fd, its backup name too: a
// hard link, or where the file system refuses links a copy made as a save's
// new file is. The problem, if any.
std::optional<std::string> link_to_backup(FileOps& files, int directory_fd, const std::string& name, int compared_fd,
                                          const BackupPolicy& policy);

// The N of NAME.~N~ not taken in the directory's names (one more than the
// highest, in decimal digits of any length), and whether any is taken.
std::string next_backup_number(FileOps& files, int directory_fd, const std::string& name, bool& any);
std::string numbered_backup_name(const std::string& name, std::string_view number);

}  // namespace varnethil
