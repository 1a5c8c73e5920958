#pragma once

namespace varnethil {

struct App;

// Asks whether to save when anything was stored, saves on "Y", gives the
// display back and ends the program with status 0. Returns to the menu on
// Esc at the question, and when a save did not land (the changes kept).
void quit_and_save(App& app);

// The mode and rows found at start-up selected again and the screen cleared,
// as the program leaves the terminal when it ends normally.
void give_display_back(App& app);

}  // namespace varnethil
