/*
 * Asks the kernel for the window size; a failed call gives zeros.
 */
#include "platform/terminal/terminal_size.h"

#include <sys/ioctl.h>

namespace varnethil {

TerminalSize reported_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

}  // namespace varnethil
