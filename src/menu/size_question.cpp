/*
 * Lets the program go on at once when app.any_size is set or party_sized accepts the file;
 * otherwise one question decides between returning and ending by exception.
 */
#include "menu/size_question.h"

#include <string>

#include "app/app.h"
#include "app/file_message.h"
#include "app/header.h"
#include "app/program_end.h"
#include "menu/quit_and_save.h"
#include "menu/yes_no_question.h"

namespace varnethil {

void ask_about_file_size(App& app) {
  if (app.any_size || party_sized(app.party_file)) return;
  Screen& screen = app.screen;
  draw_header(screen);
  screen.set_cursor_visible(true);
  const std::string line =
      (file_size_text(app.party_file.path(), app.party_file.contents().size, NameCharset::kAscii) + ".")
          .substr(0, kScreenColumns);
  const YesNoAnswer answer = ask_until_yes_or_no(screen, 10, line.c_str(), "Edit it as a saved party? (Y/N):", 33, "N");
  // Esc refuses even while the field shows Y, so both the letter and the exit key are tested.
  if (answer.yes && answer.exit != FieldExit::FIELD_ESCAPE) return;
  give_display_back(app);
  throw ProgramEnd{kExitFailure, "", not_edited_message(app.party_file)};
}

}  // namespace varnethil
