#pragma once

#include "menu/menu_entries.h"

namespace varnethil {

struct App;

// The home screen: never returns (the program ends inside quit_and_save).
[[noreturn]] void main_menu(App& app);

// Alert tone, the party file read into the image and kept in app, done
// tone. A file that cannot be read ends the program: terminal given back,
// message on stdout, the path and the reason on stderr, exit status 1.
void load_at_start(App& app);

// Start-up: load the party file, name it in the window title, record the
// video configuration, select 80x25 colour text and run the menu.
[[noreturn]] void run_program(App& app);

}  // namespace varnethil
