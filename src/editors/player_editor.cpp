// Placeholder until this screen is built: shows the header, returns on Esc.
#include "editors/editors.h"
#include "shell/app.h"
#include "shell/header.h"
#include "shell/quit_and_save.h"

namespace varnethil {

void edit_player_stats(App& app) {
  draw_header(app.screen);
  while (app.screen.read_key() != 27) {
  }
}

}  // namespace varnethil
