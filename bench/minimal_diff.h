#pragma once
// The fewest bytes a terminal of the given type needs to turn one screen
// into the next: for each run of changed cells one cursor move, for each
// cell whose colours or attributes differ from the pen one change of them
// (the type's own setaf/setab/op/sgr0 strings), then the glyphs as UTF-8;
// finally the cursor put back where it is shown. Unchanged cells between
// two runs are never rewritten.

#include <string>

#include "escape_strings.h"
#include "terminal_screen.h"

namespace bench {

struct Diff {
  std::string bytes;
  int changed_cells = 0;
  int runs = 0;
  int pen_changes = 0;
  bool reproduces = false;  // replayed on the first screen, the bytes give the second
};

// `history` holds every byte the terminal was fed, `before` taken part way
// through it; the replay starts from there.
Diff minimal_diff(const Snapshot& before, const Snapshot& after, const std::string& history,
                  const EscapeStrings& strings);

}  // namespace bench
