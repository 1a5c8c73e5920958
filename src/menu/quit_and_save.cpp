#include "menu/quit_and_save.h"

#include "app/app.h"
#include "app/file_message.h"
#include "app/header.h"
#include "app/program_end.h"
#include "menu/save_screens.h"
#include "menu/yes_no_question.h"

namespace varnethil {

void quit_and_save(App& app) {
  Screen& screen = app.screen;
  draw_header(screen);
  if (app.party.changes_made) {
    // Esc is the only way back: nothing saved, the flag kept, so the next
    // visit asks again. Every other exit takes the answer shown; a letter
    // beside Y or N is asked about again rather than taken for a no, since
    // a no here throws every edit away.
    const YesNoAnswer answer =
        ask_until_yes_or_no(screen, 10, "Changes have been made!", "Do you wish to save them? (Y/N):", 33, "Y");
    if (answer.exit == FieldExit::FIELD_ESCAPE) return;
    if (answer.yes) {
      // A long save says so below the question, over what was shown there.
      const std::optional<SaveResult> saved = save_from_screens(app, {}, SavingLinePlace{13, 24, 13});
      // Not saved: back to the menu with the changes kept.
      if (!saved) return;
      app.notes_at_exit += save_notes(app.party_file.path(), *saved);
    }
  }
  give_display_back(app);
  throw ProgramEnd{kExitSuccess, "", app.notes_at_exit};
}

void give_display_back(App& app) {
  // The mode found at start-up gives the terminal back as the user had it.
  app.screen.set_video_mode(app.saved_video_config.video_mode, app.saved_video_config.text_rows);
  app.screen.clear_screen();
}

}  // namespace varnethil
