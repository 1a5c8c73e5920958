#include "shell/main_menu.h"

#include <cstring>

#include "party/party_file.h"
#include "shell/app.h"
#include "shell/header.h"

namespace varnethil {
namespace {

constexpr std::uint8_t kScanHome = 71, kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanEnd = 79,
                       kScanDown = 80;
constexpr int kLastEntry = static_cast<int>(menu_entries.size()) - 1;

void draw_menu(Screen& screen, int highlight) {
  for (int i = 0; i <= kLastEntry; ++i) {
    const int length = static_cast<int>(std::strlen(menu_entries[i].text));
    screen.print_at(i + 7, 40 - length / 2, i == highlight ? kValueColours : kLabelColours, "%s", menu_entries[i].text);
  }
  screen.print_at(23, 1, kLabelColours, "Use arrow keys to scroll through menu");
  screen.print_at(24, 1, kLabelColours, "Hit ENTER to select");
}

// Runs the key loop until Enter; gives the highlighted entry.
int choose_entry(Screen& screen) {
  int highlight = 0;
  for (;;) {
    draw_menu(screen, highlight);
    const std::uint8_t key = screen.read_key();
    const std::uint8_t scan = key == 0 ? screen.read_key() : 0;
    screen.discard_waiting_keys();
    if (key == '\r') return highlight;
    if (key != 0) continue;  // other ordinary keys mean nothing here
    switch (scan) {
      case kScanUp:
      case kScanLeft:
        highlight = highlight == 0 ? kLastEntry : highlight - 1;
        break;
      case kScanDown:
      case kScanRight:
        highlight = highlight == kLastEntry ? 0 : highlight + 1;
        break;
      case kScanHome:
        highlight = 0;
        break;
      case kScanEnd:
        highlight = kLastEntry;
        break;
      default:
        screen.alert_tone();
        break;
    }
  }
}

}  // namespace

void main_menu(App& app) {
  for (;;) {
    app.screen.set_cursor_visible(false);
    draw_header(app.screen);
    const int chosen = choose_entry(app.screen);
    app.screen.set_cursor_visible(true);
    menu_entries[chosen].open(app);
  }
}

void run_program(App& app) {
  load_party(app);
  app.saved_video_config = app.screen.read_video_config();
  app.screen.set_video_mode(kColourTextMode, 25);
  main_menu(app);
}

}  // namespace varnethil
