#pragma once
// -p, --print: every field of the party file as NAME=VALUE, one a line, in
// screen order; with -g, --get, only the fields whose names match one of its
// patterns. No terminal, no tone, nothing written.

#include <cstdio>
#include <string>
#include <vector>

namespace varnethil {

class FileOps;

// patterns: those of --get, each matching some name; none prints every field.
// The exit status; a failure goes to err alone, with nothing on out.
int print_fields(FileOps& files, const std::string& path, const std::vector<std::string>& patterns, std::FILE* out,
                 std::FILE* err);

}  // namespace varnethil
