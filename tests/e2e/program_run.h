#pragma once
// The program, or any command, run directly in a directory with its
// standard streams caught: on a pseudo-terminal of its own, or with none.

#include <filesystem>
#include <string>
#include <vector>

namespace varnethil::e2e {

enum class Input { kTerminal, kNoTerminal };

struct ProgramRun {
  std::string out;  // what reached stdout (on a terminal: every byte written to it)
  std::string err;
  int status = -1;
  bool modes_kept = false;  // the terminal's modes after are those before
};

// Runs argv (its first word looked up in PATH) in dir, with TERM, the locale
// and silence set, and $VARNETHIL naming the program. On a terminal: stdin
// and stdout are one pseudo-terminal of 80x25, stderr a pipe. Without one:
// stdin /dev/null, stdout and stderr pipes (as `varnethil --help </dev/null | cat`).
// A run still going at the deadline fails the test and is killed.
ProgramRun run_command(const std::filesystem::path& dir, std::vector<std::string> argv, Input input);

// The program itself with these arguments.
ProgramRun run_program(const std::filesystem::path& dir, const std::vector<std::string>& arguments, Input input);

}  // namespace varnethil::e2e
