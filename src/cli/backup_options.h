#pragma once
// -b, --backup[=CONTROL], -S/--suffix and the two variables they read, as
// the GNU tools read them, giving the policy the save honours.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "party/backup_policy.h"

namespace varnethil {

// Looks up an environment variable: nullptr when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

struct BackupOptions {
  bool backup = false;                 // -b or --backup, with or without CONTROL
  std::optional<std::string> control;  // --backup=CONTROL, the last one given
  std::optional<std::string> suffix;   // -S/--suffix, the last one given
};

struct BackupChoice {
  BackupPolicy policy;
  std::string error;  // the usage error, its lines joined by newlines; empty when none
};

// Backups are on with -b, --backup or -S. Only then are VERSION_CONTROL (when
// no CONTROL is given) and SIMPLE_BACKUP_SUFFIX (when no -S) read. CONTROL
// and VERSION_CONTROL take any unique abbreviation of none, off, numbered,
// t, existing, nil, simple or never; without either, existing. A suffix that
// is empty or holds '/' becomes "~".
BackupChoice choose_backup(const BackupOptions& options, const EnvironmentLookup& environment);

// Every CONTROL word, in the order the error lists them.
std::vector<std::string_view> backup_control_words();

}  // namespace varnethil
