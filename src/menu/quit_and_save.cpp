#include "menu/quit_and_save.h"

#include <string>

#include "app/app.h"
#include "app/header.h"
#include "app/save_notes.h"
#include "menu/save_screens.h"
#include "platform/ascii_case.h"
#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "screen/field_editor.h"

namespace varnethil {
namespace {

// Shows the question and edits the one-character answer, pre-filled "Y".
// Gives the exit code; the answer comes back upper-cased.
FieldExit ask_to_save(Screen& screen, char& answer) {
  screen.print_at(10, 1, kLabelColours, "Changes have been made!");
  screen.print_at(11, 1, kLabelColours, "Do you wish to save them? (Y/N):");
  EditText text("Y", 1);
  const FieldExit exit = edit_field(screen, text, 11, 33, kValueColours).exit;
  answer = ascii_upper(text.c_str()[0]);
  return exit;
}

}  // namespace

void quit_and_save(App& app) {
  Screen& screen = app.screen;
  draw_header(screen);
  std::string notes;
  if (app.party.changes_made) {
    char answer = 'Y';
    // Esc is the only way back: nothing saved, the flag kept, so the next
    // visit asks again. Every other exit takes the answer shown.
    if (ask_to_save(screen, answer) == FieldExit::FIELD_ESCAPE) return;
    if (answer == 'Y') {
      const std::optional<SaveResult> saved = save_from_screens(app);
      // Not saved: back to the menu with the changes kept.
      if (!saved) return;
      notes = save_notes(app.party_file.path(), *saved);
    }
  }
  // The mode found at start-up gives the terminal back as the user had it.
  screen.set_video_mode(app.saved_video_config.video_mode, app.saved_video_config.text_rows);
  screen.clear_screen();
  throw ProgramEnd{kExitSuccess, "", notes};
}

}  // namespace varnethil
