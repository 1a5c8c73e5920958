#pragma once
// What the tone output is chosen from: a few environment variables, whether
// TERM names the console and whether the program runs on a local virtual
// console. Plain data, so a test can make up any situation; the program's
// own is part of the terminal's capabilities.

#include <string>

namespace varnethil {

struct SoundEnvironment {
  bool console = false;         // TERM names the Linux console
  std::string pulse_server;     // PULSE_SERVER
  std::string xdg_runtime_dir;  // XDG_RUNTIME_DIR
  std::string ssh_connection;   // SSH_CONNECTION
  std::string ssh_tty;          // SSH_TTY
  std::string sound_choice;     // VARNETHIL_SOUND: "bell", "none", "flash", or anything else for the automatic choice
  bool on_virtual_console = false;
  // The terminal's visible bell (terminfo flash) is its reverse-video mode.
  bool flash_reverses_video = false;
};

// True when `tty_fd` is a Linux virtual console (not a pseudo-terminal or a
// serial line).
bool is_virtual_console(int tty_fd);

}  // namespace varnethil
