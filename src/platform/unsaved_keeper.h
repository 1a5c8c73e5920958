#pragma once
// Unsaved edits kept when a signal from outside, or the loss of the
// terminal, ends the program: the bytes a save would write go to a new file
// beside the party file (the first free one of the names given), or to the
// same names in the user's home directory when anything goes wrong beside
// it. The file is written unnamed, or under a hidden temporary name that the
// next save removes, and takes its name, never replacing one, only once it
// is whole and flushed: no partial file is ever found under a kept name.
// A signal handler does the writing, so everything it needs (the
// descriptors, every name, every line it may print) is prepared when the
// party is loaded, and the handler itself only makes system calls on plain
// descriptors and byte pointers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/quoted_name.h"

namespace varnethil::unsaved_keeper {

// What a save would write: the image, then the bytes past it of the file as
// loaded. `image` and `saved` stay valid, and `tail_fd` open, while armed.
struct Edits {
  const std::uint8_t* image = nullptr;  // the live image
  const std::uint8_t* saved = nullptr;  // as read or last saved; equal means nothing to keep
  std::size_t size = 0;                 // of both
  int tail_fd = -1;                     // the file read at load, for the bytes past `size`
  std::uint64_t tail_size = 0;
};

// A directory a kept file may go to, open for the program's life, and what
// a name in it is shown after: "" for the current directory, else the
// directory's own path and a slash ("saves/", "/home/ann/").
struct Place {
  int directory_fd = -1;  // -1: not a place to use
  std::string prefix;
  std::string note;  // said after the kept file's name ("; ..."), or nothing
};

// The names a kept file may take in either place, the first free one
// taken, and the hidden temporary names it is written under where the file
// system has no unnamed files.
struct Names {
  std::vector<std::string> kept;
  std::vector<std::string> temporaries;
};

// $HOME opened, when it is an absolute path to a directory the effective
// user owns; otherwise a place with no descriptor. The caller closes it.
Place open_home();

// Prepares every name and line for the party file and arms the handler's
// part. Allocates; not for a handler.
void arm(const Edits& edits, const Place& beside, const Place& home, const Names& names, NameCharset charset);
// Nothing is kept any more.
void disarm();

// For an ending signal's handler, while the terminal is still the
// program's: when armed and the image differs from the saved bytes, writes
// them (0600, flushed) under the first free name beside the file, else in
// the home directory. Gives the one line to print once the terminal is given
// back, "varnethil: the unsaved changes are in PATH" (the directory's path
// as it is now, where it has been moved since the load) or "varnethil: the
// unsaved changes could not be kept: REASON" (the reason from the last
// place tried), or nothing when there was nothing to keep. Disarms, so a
// second call keeps nothing. Async-signal-safe.
std::string_view keep();

}  // namespace varnethil::unsaved_keeper
