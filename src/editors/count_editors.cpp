// Placeholder until these screens are built: show the header, return on Esc.
#include "editors/editors.h"
#include "shell/app.h"
#include "shell/header.h"

namespace varnethil {
namespace {
void placeholder(App& app) {
  draw_header(app.screen);
  while (app.screen.read_key() != 27) {
  }
}
}  // namespace

void edit_armour(App& app) { placeholder(app); }
void edit_weapons(App& app) { placeholder(app); }
void edit_spells(App& app) { placeholder(app); }
void edit_reagents(App& app) { placeholder(app); }

}  // namespace varnethil
