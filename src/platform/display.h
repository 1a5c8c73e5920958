#pragma once
// Where the screen model is shown, and how much of it.

#include <string_view>

#include "platform/screen_model.h"

namespace varnethil {

// Told by the display that the rows it shows changed while the program
// waited: draws again what depends on them, and gives the model to show
// then.
class ShownRowsListener {
 public:
  virtual const ScreenModel& shown_rows_changed() = 0;

 protected:
  ~ShownRowsListener() = default;
};

class Display {
 public:
  virtual ~Display() = default;

  // The program is about to block (a key read, a tone): bring the display up
  // to date with the model. Never called per write.
  virtual void present(const ScreenModel& model) = 0;
  // The window title to show from the next present() on, where the display
  // has one the user's own comes back to; empty for none.
  virtual void show_title(std::string_view title) { (void)title; }

  // How many of the model's rows the display shows: all of them, or the
  // first kFewestShownRows on a terminal that has no more.
  virtual int shown_rows() { return kScreenRows; }
  // The one listener told when shown_rows() changes; nullptr for none.
  virtual void listen_for_shown_rows(ShownRowsListener* listener) { (void)listener; }
};

}  // namespace varnethil
