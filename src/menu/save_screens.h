#pragma once
// The save as the screens make it, after "Y" to the save question or from
// the menu at once: the question when the file changed since it was read,
// the two tones around the write, and the failure screen that leads back to
// the menu with the changes kept.

#include <functional>
#include <optional>

#include "menu/saving_notice.h"
#include "party/party_file.h"

namespace varnethil {

struct App;

// What the screen a save is made from does around it. Left empty, the
// questions and the failure are drawn below what the screen shows.
struct SaveSteps {
  // Before the overwrite question or the failure screen, each time.
  std::function<void()> make_room;
  // Before each write: what shows that the save runs.
  std::function<void()> writing;
};

// The result of a save that landed; nothing when the user is to be back at
// the menu (a "no" to the overwrite question, or a failure shown). A save
// that lands clears the change flag: this is the one place it is cleared.
// A save that goes on for half a second says "Saving..." where
// `saving_line` puts it (nowhere when it is empty).
std::optional<SaveResult> save_from_screens(App& app, const SaveSteps& steps = {},
                                            std::optional<SavingLinePlace> saving_line = std::nullopt);

}  // namespace varnethil
