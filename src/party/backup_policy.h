#pragma once
// Whether a save keeps the file it displaces, and under which name, as the
// GNU tools' --backup and --suffix choose: the command line decides, the
// save honours it.

#include <string>

namespace varnethil {

enum class BackupControl {
  kNone,      // no backup (none, off)
  kSimple,    // NAME + suffix (simple, never)
  kExisting,  // numbered where numbered backups exist already, else simple (existing, nil)
  kNumbered,  // NAME.~N~ with the next free N (numbered, t)
};

struct BackupPolicy {
  BackupControl control = BackupControl::kNone;
  // Never empty and never holding '/': the command line makes such a suffix "~".
  std::string suffix = "~";
};

}  // namespace varnethil
