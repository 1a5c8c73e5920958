#pragma once
// The terminal modes the program works in while it holds the terminal.

namespace varnethil {

// Unbuffered keys without echo; Ctrl-C and Ctrl-Z still signal (flushing
// nothing), but Ctrl-S and Ctrl-Q no longer freeze output, CR stays CR and
// LF is not sent as CR LF. Every other mode of the terminal on fd stays as
// it is.
void set_program_modes(int fd);

}  // namespace varnethil
