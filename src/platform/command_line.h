#pragma once
// What the command line asks for. The operand names the party file itself or
// a directory that holds it; without one, the current directory. Options are
// recognised anywhere before "--"; --help and --version win over a usage
// error, so a user who asks how to call the program is told.

#include <cstdio>
#include <string>
#include <vector>

namespace varnethil {

enum class CommandAction { kEdit, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandAction action = CommandAction::kEdit;
  std::string path = ".";  // for kEdit
  std::string problem;     // for kUsageError: what was wrong, without the usage
};

// The arguments after the program name.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

const char* program_version();
// The --help text, ending in a newline.
std::string usage_text();
// The one line a usage error prints, without its newline.
std::string usage_error_line(const std::string& problem);

// Answers every action but kEdit without a terminal: the text on out or err
// and the exit status (0, or 2 for a usage error; 1 when out cannot take the
// text, since a help that went nowhere has not been given).
int answer_command_line(const CommandLine& command, std::FILE* out, std::FILE* err);

}  // namespace varnethil
