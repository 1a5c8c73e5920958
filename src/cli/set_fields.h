#pragma once
// -s, --set and --set-from: every value judged whole (judge_set_value),
// then, only when all are accepted, one save through the screens' own path. Nothing is asked and no tone sounds; a file
// that changed since it was read is left alone.

#include <cstdio>

#include "cli/command_line.h"

namespace varnethil {

class FileOps;

// The exit status: 0 when saved or when no byte changed (the file then not
// written at all), 1 when a value is refused or the file cannot be read or
// saved, 2 for a usage error in the values. Messages go to err alone; in is
// read for "--set-from -".
int set_fields(const CommandLine& command, FileOps& files, std::FILE* in, std::FILE* err);

}  // namespace varnethil
