#pragma once
// The box a choice field's Tab shows: the valid numbers with their names.

namespace varnethil {

class Screen;
struct OptionBox;

// Draws the box with its list and " Hit any key " over the bottom edge, then
// waits for one key. Keys typed beyond that
// one stay waiting for the next prompt. The caller redraws the screen.
void show_option_box(Screen& screen, const OptionBox& box);

}  // namespace varnethil
