#pragma once
// The terminal modes the program works in while it holds the terminal.

namespace varnethil {

// Unbuffered keys without echo; Ctrl-C and Ctrl-Z still signal, but Ctrl-S
// and Ctrl-Q no longer freeze output and CR stays CR. Every other mode of
// the terminal on fd stays as it is.
void set_program_modes(int fd);

}  // namespace varnethil
