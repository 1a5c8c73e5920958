#pragma once
// The player sheet: one player's fourteen fields, each on its own line, and
// the box a choice field's Tab shows over it: the valid numbers with their
// names.

#include "fields/field_table.h"

namespace varnethil {

struct App;
class Screen;
struct OptionBox;

// Redraws the whole screen for player (0-7): the header, the sheet lines
// and the two help lines.
void draw_player_sheet(App& app, int player);

// Prints the one sheet line that shows player field k (0-13), in label
// colours.
void draw_sheet_line(Screen& screen, const PartyImage& image, int player, int k);

// Draws the box with its list and " Hit any key " over the bottom edge, then
// waits for one key. Keys typed beyond that one stay waiting for the next
// prompt. The caller redraws the screen.
void show_option_box(Screen& screen, const OptionBox& box);

}  // namespace varnethil
