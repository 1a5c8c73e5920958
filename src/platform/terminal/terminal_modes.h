#pragma once
// The terminal's modes: the user's, and the program's while it holds the
// terminal.
//
// The user's are recorded when the program starts, once, before anything
// changes them. Until the terminal is taken, keys typed (during the load
// tones) are kept from echoing onto the user's screen by switching echo and
// line input off; nothing is written to the screen for it. The recorded modes are what every way out puts back.

#include <termios.h>

namespace varnethil {

class UserModes {
 public:
  // Records the modes of the terminal on fd; false when it has none.
  bool record(int fd);
  const termios& recorded() const { return modes_; }

  // Echo and line input off, every other mode as recorded.
  void quiet();
  // The recorded modes back, if quiet() changed them; idempotent.
  void restore();
  bool quiet_now() const { return quiet_; }

 private:
  int fd_ = -1;
  termios modes_{};
  bool recorded_ = false;
  bool quiet_ = false;
};

// The program's modes: unbuffered keys without echo; Ctrl-C and Ctrl-Z
// still signal (flushing nothing), but Ctrl-S and Ctrl-Q no longer freeze
// output, CR stays CR and LF is not sent as CR LF. Every other mode of the
// terminal on fd stays as it is.
void set_program_modes(int fd);

}  // namespace varnethil
