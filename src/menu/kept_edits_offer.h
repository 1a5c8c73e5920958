#pragma once

namespace varnethil {

struct App;

// At start, before the menu: edits kept beside the party file when a
// signal ended an earlier run, and newer than the file, are offered in its
// place. "Y" takes them as unsaved changes to the file; "N", a blank or Esc
// edits the file as it is and leaves them where they are.
void offer_kept_edits(App& app);

}  // namespace varnethil
