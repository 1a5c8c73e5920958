#pragma once
// The player sheet: one player's fourteen fields, each on its own line.

namespace varnethil {

struct App;
class Screen;
struct PlayerRecord;
struct PlayerField;

// Redraws the whole screen for player (0-7): the header, the sheet lines
// and the two help lines.
void draw_player_sheet(App& app, int player);

// Prints the one sheet line that shows field of record, in label colours.
void draw_sheet_line(Screen& screen, const PlayerRecord& record, const PlayerField& field);

}  // namespace varnethil
