/*
 * Gathers the environment variables and the console check that the choice of a tone output rests
 * on. An unset variable and one set to nothing both come out as an empty string, so later code
 * only has to test for emptiness.
 */
#include "platform/sound/sound_environment.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace varnethil {

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool names_virtual_console(std::string_view path) {
  constexpr std::string_view prefix = "/dev/tty";
  // At least one digit must follow the prefix, and nothing else: /dev/tty2 passes, while /dev/tty,
  // /dev/ttyS0 and /dev/pts/3 do not.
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
  // Where the request fails, the device's name decides.
  const char* path = ttyname(tty_fd);
  return path != nullptr && names_virtual_console(path);
}

SoundEnvironment SoundEnvironment::from_process(int tty_fd) {
  SoundEnvironment env;
  env.term = variable("TERM");
  env.pulse_server = variable("PULSE_SERVER");
  env.xdg_runtime_dir = variable("XDG_RUNTIME_DIR");
  env.ssh_connection = variable("SSH_CONNECTION");
  env.ssh_tty = variable("SSH_TTY");
  env.sound_choice = variable("VARNETHIL_SOUND");
  env.on_virtual_console = is_virtual_console(tty_fd);
  return env;
}

}  // namespace varnethil
