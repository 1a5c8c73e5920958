#pragma once
// How the program ends from wherever it decides to: thrown up to main,
// which gives the terminal back, says what is left to say and exits with the
// status. So the screens and the file layer never write to stdout or stderr
// themselves, and a test sees the ending as a value.

#include <string>

namespace varnethil {

// The program's exit statuses, as the man page's EXIT STATUS lists them.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // a file could not be read or written, or the terminal used
constexpr int kExitUsage = 2;    // the command line was wrong; nothing was read

struct ProgramEnd {
  int status;
  std::string out;  // for stdout, written after the terminal is given back
  std::string err;  // for stderr, after `out`
};

}  // namespace varnethil
