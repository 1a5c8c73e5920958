#pragma once

namespace varnethil {

class Screen;

// Clears the screen in label colours and draws rows 1-4: the date, the title
// box with its shadow and the credit line. Leaves label colours current.
void draw_header(Screen& screen);

}  // namespace varnethil
