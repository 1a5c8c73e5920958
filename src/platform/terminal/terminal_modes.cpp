#include "platform/terminal/terminal_modes.h"

namespace varnethil {

bool UserModes::record(int fd) {
  if (recorded_) return true;
  if (::tcgetattr(fd, &modes_) != 0) return false;
  fd_ = fd;
  recorded_ = true;
  return true;
}

void UserModes::quiet() {
  if (!recorded_ || quiet_) return;
  termios modes = modes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);
  // TCSANOW: keys already typed stay to be read.
  if (::tcsetattr(fd_, TCSANOW, &modes) == 0) quiet_ = true;
}

void UserModes::restore() {
  if (!quiet_) return;
  ::tcsetattr(fd_, TCSANOW, &modes_);
  quiet_ = false;
}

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
