#pragma once
// What the command line asks for. The operand names the party file itself or
// a directory that holds it; without one, the current directory. Options are
// recognised anywhere before "--"; --help and --version win over a usage
// error, so a user who asks how to call the program is told.

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "cli/backup_options.h"
#include "cli/option_parser.h"
#include "party/backup_policy.h"

namespace varnethil {

enum class CommandAction { kEdit, kPrint, kSet, kHelp, kVersion, kUsageError };

// One -s NAME=VALUE, or one --set-from FILE, in command-line order.
struct SetSource {
  enum class Kind { kAssignment, kFile };
  Kind kind = Kind::kAssignment;
  std::string text;  // NAME=VALUE, or the file's name ("-" for standard input)
};

struct CommandLine {
  CommandAction action = CommandAction::kEdit;
  std::string path = ".";         // for kEdit, kPrint and kSet
  BackupPolicy backup;            // for kEdit and kSet
  bool any_size = false;          // for kEdit and kSet: a file not 502 bytes long is meant
  std::vector<SetSource> sets;    // for kSet
  std::vector<std::string> gets;  // for kPrint: the --get patterns, each matching some name; none for all
  std::string problem;            // for kUsageError: what was wrong, without the program's name
};

// The option table --help is written from.
std::span<const OptionRow> command_options();

// The arguments after the program name; environment answers for
// VERSION_CONTROL and SIMPLE_BACKUP_SUFFIX, which are read only when
// backups are on.
CommandLine parse_command_line(const std::vector<std::string>& arguments, const EnvironmentLookup& environment);

const char* program_version();
// The --help text, ending in a newline.
std::string usage_text();
// What a usage error prints: "varnethil: PROBLEM" and the line naming --help.
std::string usage_error_text(const std::string& problem);

// Answers kHelp, kVersion and kUsageError without a terminal: the text on
// out or err and the exit status (0, or 2 for a usage error; 1 when out
// cannot take the text, since a help that went nowhere has not been given).
int answer_command_line(const CommandLine& command, std::FILE* out, std::FILE* err);

// A text answer is given only once it has reached its output: flushes out,
// and gives the success status, or the failure status after one line,
// "varnethil: write error: REASON", on err.
int flush_output(std::FILE* out, std::FILE* err);

}  // namespace varnethil
