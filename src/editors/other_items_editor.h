#pragma once
// The supplies and location screen (the editor is declared in editors/editors.h).

namespace varnethil {

struct App;

// Draws the seven labels, values and the help lines over what is on the
// screen, without clearing and without the header.
void draw_other_items_screen(App& app);

}  // namespace varnethil
