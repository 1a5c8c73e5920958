/*
 * Asks the terminal driver for its size and words the too-small notice to fit the width it is
 * given.
 */
#include "platform/terminal/terminal_size.h"

#include <sys/ioctl.h>

#include "platform/screen_model.h"

namespace varnethil {

TerminalSize reported_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

std::string size_notice_text(int rows, int columns) {
  const std::string needed = std::to_string(kScreenColumns) + "x" + std::to_string(kFewestShownRows);
  const std::string sizes = "need " + needed + ", have " + std::to_string(columns) + "x" + std::to_string(rows);
  // Longest first, so the first that fits wins: at 40 columns by 20 rows the texts take 57, 42 and
  // 22 columns, and the third is returned.
  for (const std::string& text : {"Terminal too small: " + sizes + ". Ctrl-C quits.", "Terminal too small: " + sizes,
                                  sizes, needed + " needed", needed})
    if (static_cast<int>(text.size()) <= columns) return text;
  return {};
}

}  // namespace varnethil
