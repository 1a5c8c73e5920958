/*
 * Decides whether a descriptor is a Linux virtual console by asking the driver first and falling
 * back on the device's name when the request fails.
 */
#include "platform/sound/sound_environment.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <string_view>

namespace varnethil {

namespace {

// Digits must follow the prefix to the end: "/dev/tty1" passes, while "/dev/tty", "/dev/ttyS0" and
// "/dev/pts/3" do not.
bool names_virtual_console(std::string_view path) {
  constexpr std::string_view prefix = "/dev/tty";
  if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size()) return false;
  for (char c : path.substr(prefix.size()))
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

}  // namespace

bool is_virtual_console(int tty_fd) {
  // Only the console driver answers this request.
  int mode = 0;
  if (ioctl(tty_fd, KDGETMODE, &mode) == 0) return true;
  const char* path = ttyname(tty_fd);
  return path != nullptr && names_virtual_console(path);
}

}  // namespace varnethil
