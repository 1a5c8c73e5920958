#pragma once

namespace varnethil {

struct App;

// At start, before the menu: a party file that is not 502 bytes long is
// edited only after "Y" to the question whether it is a saved party (or
// with --any-size). "N", a blank or Esc gives the display back and ends the
// program with status 1, nothing written.
void ask_about_file_size(App& app);

}  // namespace varnethil
