#pragma once
// How the program ends from wherever it decides to: thrown up to main,
// which gives the terminal back, says what is left to say and exits with the
// status. Nothing below main writes to stdout or stderr.

#include <string>

namespace varnethil {

struct ProgramEnd {
  int status;
  std::string out;  // for stdout, written after the terminal is given back
  std::string err;  // for stderr, after `out`
};

}  // namespace varnethil
