#pragma once
// The save as the screens make it, after "Y" to the save question: the
// question when the file changed since it was read, the two tones around
// the write, and the failure screen that leads back to the menu with the
// changes kept.

#include <optional>

#include "menu/saving_notice.h"
#include "party/party_file.h"

namespace varnethil {

struct App;

// The result of a save that landed; nothing when the user is to be back at
// the menu (a "no" to the overwrite question, or a failure shown). A save
// that goes on for half a second says "Saving..." where `saving_line` puts
// it.
std::optional<SaveResult> save_from_screens(App& app, SavingLinePlace saving_line);

}  // namespace varnethil
