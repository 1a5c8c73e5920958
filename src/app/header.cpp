#include "app/header.h"

#include "screen/screen.h"

namespace varnethil {

void draw_header(Screen& screen) {
  screen.set_text_place(1, 1, kLabelColours);
  screen.clear_screen();
  const std::string date = screen.current_date_text();

  screen.set_text_place(1, 1, kLabelColours);
  screen.screen_printf("Current Date:");
  screen.set_text_place(1, 15, kLabelColours);
  screen.screen_printf("%s", date.c_str());
  screen.set_text_place(1, 29, kValueColours);
  screen.screen_printf(":%19s:", "");
  screen.set_text_place(1, 50, 1, 0);
  screen.screen_printf("%c", 223);
  screen.set_text_place(2, 29, kValueColours);
  screen.screen_printf("  Varnethil Editor!  ");
  screen.set_text_place(2, 50, 0, 0);
  screen.screen_printf(" ");
  screen.set_text_place(3, 29, kValueColours);
  screen.screen_printf(":%19s:", "");
  screen.set_text_place(3, 50, 0, 0);
  screen.screen_printf(" ");
  screen.set_text_place(4, 30, 1, 0);
  char shadow[22];
  for (int i = 0; i < 21; ++i) shadow[i] = static_cast<char>(220);
  shadow[21] = '\0';
  screen.screen_printf("%s", shadow);
  screen.set_text_place(1, 55, kLabelColours);
  screen.screen_printf("By Quendarvoliss");
}

}  // namespace varnethil
