#pragma once
// "Saving..." on the screen once a save has gone on for half a second (a
// long tail on a slow disk), rather than the question it answered. Told of
// the save's progress between the pieces of its copy, it draws the line
// the first time it is told after that, in the place its caller gives, and
// shows the screen at once, as no key read is coming to show it.

#include <cstdint>

#include "party/party_file.h"

namespace varnethil {

class Screen;

// The rows blanked, then the row the line is drawn on (from column 1).
struct SavingLinePlace {
  int first_blanked_row;
  int last_blanked_row;
  int row;
};

class SavingNotice final : public SaveProgress {
 public:
  // The save starts now.
  SavingNotice(Screen& screen, SavingLinePlace place);
  void saving(std::uint64_t done, std::uint64_t total) override;

 private:
  Screen& screen_;
  SavingLinePlace place_;
  std::int32_t start_ms_;
  bool drawn_ = false;
};

}  // namespace varnethil
