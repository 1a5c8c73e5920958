#pragma once

#include "menu/menu_entries.h"

namespace varnethil {

struct App;

// The home screen: never returns (the program ends inside quit_and_save).
[[noreturn]] void main_menu(App& app);

// Start-up: load the party file, record the video configuration, select
// 80x25 colour text and run the menu.
[[noreturn]] void run_program(App& app);

}  // namespace varnethil
