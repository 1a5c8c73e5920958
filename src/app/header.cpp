/*
 * Paints the fixed top of the screen with absolute row and column positions, after clearing
 * whatever was there.
 */
#include "app/header.h"

#include "screen/screen.h"

namespace varnethil {

void draw_header(Screen& screen) {
  screen.set_text_place(1, 1, kLabelColours);
  screen.clear_screen();
  const std::string date = screen.current_date_text();

  screen.print_at(1, 1, kLabelColours, "Current Date:");
  screen.print_at(1, 15, kLabelColours, "%s", date.c_str());
  // An empty string padded to 19 between two colons is 21 columns wide, like the title below, so
  // the box covers columns 29-49 and its shadow stands in column 50.
  screen.print_at(1, 29, kValueColours, ":%19s:", "");
  screen.print_at(1, 50, Colours{1, 0}, "%c", 223);
  screen.print_at(2, 29, kValueColours, "  Varnethil Editor!  ");
  screen.print_at(2, 50, Colours{0, 0}, " ");
  screen.print_at(3, 29, kValueColours, ":%19s:", "");
  screen.print_at(3, 50, Colours{0, 0}, " ");
  char shadow[22];
  for (int i = 0; i < 21; ++i) shadow[i] = static_cast<char>(220);
  shadow[21] = '\0';
  screen.print_at(4, 30, Colours{1, 0}, "%s", shadow);
  screen.print_at(1, 55, kLabelColours, "By Quendarvoliss");
}

}  // namespace varnethil
