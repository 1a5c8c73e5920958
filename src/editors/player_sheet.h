#pragma once
// The player sheet: one player's fourteen fields, each on its own line.

#include "fields/field_table.h"

namespace varnethil {

struct App;
class Screen;

// Redraws the whole screen for player (0-7): the header, the sheet lines
// and the two help lines.
void draw_player_sheet(App& app, int player);

// Prints the one sheet line that shows player field k (0-13), in label
// colours.
void draw_sheet_line(Screen& screen, const PartyImage& image, int player, int k);

}  // namespace varnethil
