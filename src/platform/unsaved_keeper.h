#pragma once
// Unsaved edits kept when a signal from outside ends the program: the bytes
// a save would write go to a new file beside the party file (NAME.save, or
// NAME.save.1 to NAME.save.99 when that is taken), or to the same names in
// the user's home directory when the party file's directory refuses a new
// file. A signal handler does the writing, so everything it needs (the
// descriptors, every name, every line it may print) is prepared when the
// party is loaded, and the handler itself only calls openat, pread, write,
// fsync and close, on plain descriptors and byte pointers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/quoted_name.h"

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
};

// $HOME opened, when it is an absolute path to a directory the effective
// user owns; otherwise a place with no descriptor. The caller closes it.
Place open_home();

// Prepares every name and line for the party file called `name` (no
// directory part) and arms the handler's part. Allocates; not for a handler.
void arm(const Edits& edits, const Place& beside, const Place& home, std::string_view name, NameCharset charset);
// Nothing is kept any more.
void disarm();

// For an ending signal's handler, with the terminal given back: when armed
// and the image differs from the saved bytes, writes them (0600, flushed) to
// the first free name beside the file, else in the home directory, and
// prints one line on message_fd, "varnethil: the unsaved changes are in
// PATH" or "varnethil: the unsaved changes could not be kept: REASON" (the
// reason from the last place tried). Disarms, so a second call keeps
// nothing. Async-signal-safe.
void keep(int message_fd);

}  // namespace varnethil::unsaved_keeper
