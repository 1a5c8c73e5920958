#pragma once

#include <array>

namespace varnethil {

struct App;

struct MenuEntry {
  const char* text;
  void (*open)(App& app);
};

extern const std::array<MenuEntry, 8> menu_entries;

// The home screen: never returns (the program ends inside quit_and_save).
[[noreturn]] void main_menu(App& app);

// Start-up: load the party file, record the video configuration, select
// 80x25 colour text and run the menu.
[[noreturn]] void run_program(App& app);

}  // namespace varnethil
