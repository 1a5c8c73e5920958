#pragma once
// -p, --print: every field of the party file as NAME=VALUE, one a line, in
// screen order. No terminal, no tone, nothing written.

#include <cstdio>
#include <string>

namespace varnethil {

class FileOps;

// The exit status; a failure goes to err alone, with nothing on out.
int print_fields(FileOps& files, const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace varnethil
