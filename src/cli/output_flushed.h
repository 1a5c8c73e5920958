#pragma once
// A text answer is given only once it has reached its output: a help or a
// print that went nowhere fails.

#include <cstdio>

namespace varnethil {

// Flushes out: the success status, or the failure status after one line,
// "varnethil: write error: REASON", on err.
int flush_output(std::FILE* out, std::FILE* err);

}  // namespace varnethil
