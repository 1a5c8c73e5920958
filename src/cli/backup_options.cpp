/*
 * Turns the backup options and two environment variables into one policy or a usage error.
 * choose_backup settles which control word counts, match_control resolves it against
 * kControlWords, and control_error words a refusal from that same table, which
 * backup_control_words also hands out. A word added to the table is thus accepted, listed and
 * returned at once.
 */
#include "cli/backup_options.h"

#include <array>
#include <string_view>

#include "base/shown_argument.h"

namespace varnethil {
namespace {

struct ControlWord {
  std::string_view word;
  BackupControl control;
};

// In the order the error lists them, each value's two words together.
constexpr std::array<ControlWord, 8> kControlWords{{
    {.word = "none", .control = BackupControl::kNone},
    {.word = "off", .control = BackupControl::kNone},
    {.word = "simple", .control = BackupControl::kSimple},
    {.word = "never", .control = BackupControl::kSimple},
    {.word = "existing", .control = BackupControl::kExisting},
    {.word = "nil", .control = BackupControl::kExisting},
    {.word = "numbered", .control = BackupControl::kNumbered},
    {.word = "t", .control = BackupControl::kNumbered},
}};

// The word itself, or a prefix of words that all mean the same.
struct ControlMatch {
  std::optional<BackupControl> control;
  bool ambiguous = false;
};

ControlMatch match_control(std::string_view given) {
  ControlMatch match;
  for (const ControlWord& entry : kControlWords) {
    if (entry.word == given) return {entry.control, false};
    if (!entry.word.starts_with(given)) continue;
    // "ne" fits just never and gives kSimple; "n" fits none, then never with a different control,
    // so it is ambiguous.
    if (match.control.has_value() && *match.control != entry.control) match.ambiguous = true;
    match.control = entry.control;
  }
  // Cleared so that callers need test only control; ambiguous then just picks the wording of the
  // error.
  if (match.ambiguous) match.control.reset();
  return match;
}

std::string control_error(const ControlMatch& match, std::string_view given, std::string_view context) {
  std::string error = std::string(match.ambiguous ? "ambiguous" : "invalid") + " argument " + shown_argument(given) +
                      " for '" + std::string(context) + "'\nValid arguments are:";
  // Takes the rows two at a time, so the table must keep an even number of them or i + 1 runs past
  // its end.
  for (std::size_t i = 0; i < kControlWords.size(); i += 2) {
    error += "\n  - '" + std::string(kControlWords[i].word) + "', '" + std::string(kControlWords[i + 1].word) + "'";
  }
  return error;
}

}  // namespace

BackupChoice choose_backup(const BackupOptions& options, const EnvironmentLookup& environment) {
  BackupChoice choice;
  if (!options.backup && !options.suffix.has_value()) return choice;

  std::string_view context = "backup type";
  std::optional<std::string> control = options.control;
  if (!control.has_value()) {
    const char* variable = environment("VERSION_CONTROL");
    // An empty variable counts as unset; passed on, it would be a prefix of every word and so
    // ambiguous.
    if (variable != nullptr && *variable != '\0') {
      control = variable;
      context = "$VERSION_CONTROL";
    }
  }
  if (control.has_value()) {
    const ControlMatch match = match_control(*control);
    if (!match.control.has_value()) {
      choice.error = control_error(match, *control, context);
      return choice;
    }
    choice.policy.control = *match.control;
  } else {
    choice.policy.control = BackupControl::kExisting;
  }

  std::optional<std::string> suffix = options.suffix;
  if (!suffix.has_value()) {
    // Not reached when -S was given, even with an empty suffix: that one falls back to the
    // policy's default, not to this variable.
    if (const char* variable = environment("SIMPLE_BACKUP_SUFFIX")) suffix = variable;
  }
  if (suffix.has_value() && !suffix->empty() && suffix->find('/') == std::string::npos) choice.policy.suffix = *suffix;
  return choice;
}

std::vector<std::string_view> backup_control_words() {
  std::vector<std::string_view> words;
  // The views point at string literals, so they outlive the returned vector.
  for (const ControlWord& entry : kControlWords) words.push_back(entry.word);
  return words;
}

}  // namespace varnethil
