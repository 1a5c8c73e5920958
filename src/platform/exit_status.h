#pragma once
// The program's exit statuses, as the man page's EXIT STATUS lists them.

namespace varnethil {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;  // a file could not be read or written, or the terminal used
constexpr int kExitUsage = 2;    // the command line was wrong; nothing was read

}  // namespace varnethil
