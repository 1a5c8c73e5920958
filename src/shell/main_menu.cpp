/*
 * Starts the program and runs its main menu: the party is loaded, the video configuration kept and
 * the colour text mode set, and then an endless loop draws the menu, waits for a choice and opens
 * the chosen editor. Text and action of an entry sit side by side in one table, so the highlight
 * is simply an index into it. The loop has no exit of its own, so ending the program is up to an
 * entry's action.
 */
#include "shell/main_menu.h"

#include <cstring>

#include "editors/editors.h"
#include "party/party_file.h"
#include "shell/app.h"
#include "shell/header.h"
#include "shell/quit_and_save.h"

namespace varnethil {

const std::array<MenuEntry, 8> menu_entries = {{
    {"Edit Player Stats", edit_player_stats},
    {"Edit Armour", edit_armour},
    {"Edit Weapons", edit_weapons},
    {"Edit Spells", edit_spells},
    {"Edit Reagents", edit_reagents},
    {"Edit Avatar Quest Items", edit_quest_items},
    {"Edit Other Items", edit_other_items},
    {"Quit & Save", quit_and_save},
}};

namespace {

constexpr std::uint8_t kScanHome = 71, kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanEnd = 79,
                       kScanDown = 80;
constexpr int kLastEntry = static_cast<int>(menu_entries.size()) - 1;

void draw_menu(Screen& screen, int highlight) {
  for (int i = 0; i <= kLastEntry; ++i) {
    const int length = static_cast<int>(std::strlen(menu_entries[i].text));
    // Half the text's length is taken from column 40 to centre it: "Edit Armour" has 11
    // characters, 11 / 2 gives 5, so it starts at column 35.
    screen.set_text_place(i + 7, 40 - length / 2, i == highlight ? kValueColours : kLabelColours);
    screen.screen_printf("%s", menu_entries[i].text);
  }
  screen.set_text_place(23, 1, kLabelColours);
  screen.screen_printf("Use arrow keys to scroll through menu");
  screen.set_text_place(24, 1, kLabelColours);
  screen.screen_printf("Hit ENTER to select");
}

// Runs the key loop until Enter; gives the highlighted entry.
int choose_entry(Screen& screen) {
  int highlight = 0;
  for (;;) {
    draw_menu(screen, highlight);
    const std::uint8_t key = screen.read_key();
    // A key of 0 announces a special key whose scan code takes a second read, so the discard below
    // has to wait until both are taken.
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
      case kPasteScanCode:
        break;  // a paste means nothing here, like any ordinary key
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
  // Read before the mode is set; afterwards it would describe the editor's own mode and not the
  // one found at start.
  app.saved_video_config = app.screen.read_video_config();
  app.screen.set_video_mode(kColourTextMode, 25);
  main_menu(app);
}

}  // namespace varnethil
