#include "menu/saving_notice.h"

#include <string>

#include "screen/screen.h"

namespace varnethil {

namespace {
constexpr std::int32_t kQuietSaveMs = 500;
}

SavingNotice::SavingNotice(Screen& screen, SavingLinePlace place)
    : screen_(screen), place_(place), start_ms_(screen.clock_ms()) {}

void SavingNotice::saving(std::uint64_t, std::uint64_t) {
  if (drawn_) return;
  // Unsigned arithmetic: the clock may pass the end of the 32-bit range.
  const auto elapsed =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(screen_.clock_ms()) - static_cast<std::uint32_t>(start_ms_));
  if (elapsed < kQuietSaveMs) return;
  drawn_ = true;
  const std::string blank(kScreenColumns, ' ');
  for (int row = place_.first_blanked_row; row <= place_.last_blanked_row; ++row)
    screen_.print_at(row, 1, kLabelColours, "%s", blank.c_str());
  // Three full stops: the screen's code page has no ellipsis.
  screen_.print_at(place_.row, 1, kLabelColours, "Saving...");
  screen_.present();
}

}  // namespace varnethil
