#include "menu/main_menu.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "app/app.h"
#include "app/file_message.h"
#include "app/header.h"
#include "app/program_end.h"
#include "app/window_title.h"
#include "base/quoted_name.h"
#include "menu/kept_edits_offer.h"
#include "menu/save_screens.h"
#include "menu/size_question.h"
#include "party/party_file.h"
#include "party/unsaved_edits.h"
#include "platform/key.h"

namespace varnethil {
namespace {

constexpr int kLastEntry = static_cast<int>(menu_entries.size()) - 1;
// Below the entries: what a save from the menu says.
constexpr int kMessageRow = 16;
constexpr std::uint8_t kCtrlS = 0x13;
constexpr std::uint8_t kF2 = scan_codes::kF1 + 1;

void draw_menu(Screen& screen, int highlight) {
  for (int i = 0; i <= kLastEntry; ++i) {
    const int length = static_cast<int>(std::strlen(menu_entries[i].text));
    // Centres the text on column 40: "Quit & Save" has 11 characters and starts at 40 - 5 = 35.
    screen.print_at(i + 7, 40 - length / 2, i == highlight ? kValueColours : kLabelColours, "%s", menu_entries[i].text);
  }
  screen.print_at(23, 1, kLabelColours, "Use arrow keys to scroll through menu");
  screen.print_at(24, 1, kLabelColours, "Hit ENTER to select");
}

void show_message(Screen& screen, const std::string& text) {
  std::string line = text.substr(0, kScreenColumns);
  line.resize(kScreenColumns, ' ');
  screen.print_at(kMessageRow, 1, kLabelColours, "%s", line.c_str());
}

// The menu as on entering it, but for the highlight.
void draw_menu_afresh(Screen& screen, int highlight) {
  screen.set_cursor_visible(false);
  draw_header(screen);
  draw_menu(screen, highlight);
}

// F2 or Ctrl-S: the save Quit & Save makes, without its question and
// without leaving. A question or the failure takes a screen of its own,
// after which the menu is drawn afresh. Gives whether a message is shown.
bool save_at_menu(App& app, int highlight) {
  Screen& screen = app.screen;
  if (!app.party.changes_made) {
    show_message(screen, "No changes to save.");
    return true;
  }
  const SaveSteps steps{.make_room =
                            [&] {
                              draw_header(screen);
                              screen.set_cursor_visible(true);
                            },
                        .writing =
                            [&] {
                              draw_menu_afresh(screen, highlight);
                              show_message(screen, "Saving...");
                            }};
  // "Saving..." is up from the start here; a long save tells the same line
  // again as the Quit & Save screen's is told, and shows it at once.
  const std::optional<SaveResult> saved =
      save_from_screens(app, steps, SavingLinePlace{kMessageRow, kMessageRow, kMessageRow});
  draw_menu_afresh(screen, highlight);
  if (!saved) return false;
  app.notes_at_exit += save_notes(app.party_file.path(), *saved);
  show_message(screen, "Saved " + quoted_name(app.party_file.path(), NameCharset::kAscii) + ".");
  return true;
}

// Runs the key loop until Enter; gives the highlighted entry.
int choose_entry(App& app) {
  Screen& screen = app.screen;
  int highlight = 0;
  bool message_shown = false;
  for (;;) {
    draw_menu(screen, highlight);
    const Key key = screen.read_key();
    screen.discard_waiting_keys();
    // A message stays until the next key, which is then handled as ever.
    if (message_shown) show_message(screen, "");
    message_shown = false;
    if (key == Key::ch('\r')) return highlight;
    if (key == Key::ch(kCtrlS) || key == Key::ext(kF2)) {
      message_shown = save_at_menu(app, highlight);
      continue;
    }
    // Other ordinary keys, and pastes, mean nothing here.
    if (!key.is_extended()) continue;
    switch (key.code) {
      case scan_codes::kUp:
      case scan_codes::kLeft: highlight = highlight == 0 ? kLastEntry : highlight - 1; break;
      case scan_codes::kDown:
      case scan_codes::kRight: highlight = highlight == kLastEntry ? 0 : highlight + 1; break;
      case scan_codes::kHome: highlight = 0; break;
      case scan_codes::kEnd: highlight = kLastEntry; break;
      default: screen.alert_tone(); break;
    }
  }
}

}  // namespace

void main_menu(App& app) {
  for (;;) {
    app.screen.set_cursor_visible(false);
    draw_header(app.screen);
    const int chosen = choose_entry(app);
    app.screen.set_cursor_visible(true);
    menu_entries[chosen].open(app);
  }
}

void load_at_start(App& app) {
  app.screen.alert_tone();
  LoadResult loaded = load_party(app.files, app.party_path, app.party.image);
  if (loaded.failure) {
    throw ProgramEnd{kExitFailure, "\nCannot open saved game file.\n",
                     file_message(loaded.failure->path, loaded.failure->reason)};
  }
  // The later save compares and writes against this file record.
  app.party_file = std::move(loaded.file);
  app.screen.done_tone();
}

void run_program(App& app) {
  load_at_start(app);
  // The file is named in the window title from here on, marked as changed
  // while it is.
  app.screen.set_title([&app] { return window_title(app.party_file.path(), app.party.changes_made); });
  // Armed until the program ends: a signal from outside keeps the edits.
  const UnsavedEdits unsaved(app.party.image, app.party_file);
  app.saved_video_config = app.screen.read_video_config();
  app.screen.set_video_mode(kColourTextMode, 25);
  // The questions before the menu, each on a screen of its own: first
  // whether a file of another size is a party at all, then whether edits
  // kept from an earlier run are to be taken instead.
  ask_about_file_size(app);
  offer_kept_edits(app);
  main_menu(app);
}

}  // namespace varnethil
