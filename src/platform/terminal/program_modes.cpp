#include "platform/terminal/program_modes.h"

#include <termios.h>

namespace varnethil {

void set_program_modes(int fd) {
  termios modes{};
  ::tcgetattr(fd, &modes);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  modes.c_lflag |= ISIG;
  // Ctrl-C and Ctrl-Z drop nothing already written or typed; a line feed
  // sent is a line feed.
  modes.c_lflag |= NOFLSH;
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &modes);
}

}  // namespace varnethil
