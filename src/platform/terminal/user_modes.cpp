/*
 * Saves a terminal's modes once, then turns echo and line input off and puts them back; quiet()
 * does nothing until record() has succeeded.
 */
#include "platform/terminal/user_modes.h"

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
  // Cleared even when tcsetattr fails, so restore() tries once.
  quiet_ = false;
}

}  // namespace varnethil
