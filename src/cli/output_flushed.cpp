/*
 * Flushes a stream and reports failure also when an earlier write to it had set its error flag.
 */
#include "cli/output_flushed.h"

#include <cerrno>
#include <cstring>

#include "platform/exit_status.h"

namespace varnethil {

int flush_output(std::FILE* out, std::FILE* err) {
  if (std::fflush(out) == 0 && !std::ferror(out)) return kExitSuccess;
  std::fprintf(err, "varnethil: write error: %s\n", std::strerror(errno));
  return kExitFailure;
}

}  // namespace varnethil
