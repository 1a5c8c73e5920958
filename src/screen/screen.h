#pragma once
// The text-screen toolkit every screen draws and reads through: the layer
// over display, keyboard, clock and date, and the primitives built on it.
// One Screen holds the cell model and the platform's seams it works through.

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/screen_model.h"

namespace varnethil {

// Colour pairs as passed to set_text_place (foreground, background). A
// background keeps only its low three bits, as text-mode backgrounds have
// eight colours: background 14 shows as 6, brown.
struct Colours {
  int foreground;
  int background;
};
constexpr Colours kLabelColours{14, 1};   // yellow on blue
constexpr Colours kValueColours{14, 14};  // yellow on brown (14 & 7 = 6)
constexpr Colours kEditColours{15, 14};   // white on brown (14 & 7 = 6)

// The longest text one screen_printf call produces.
constexpr int kMaxPrintfLength = 127;

class Screen : private ShownRowsListener {
 public:
  explicit Screen(const Platform& platform) : platform_(platform) { platform_.display.listen_for_shown_rows(this); }
  ~Screen() { platform_.display.listen_for_shown_rows(nullptr); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // --- primitives ---
  void set_text_place(int row, int column, int foreground, int background);
  void set_text_place(int row, int column, Colours colours) {
    set_text_place(row, column, colours.foreground, colours.background);
  }
  // printf-style; at most 127 characters are produced and written.
  void screen_printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // set_text_place, then screen_printf: how every screen writes its text.
  void print_at(int row, int column, Colours colours, const char* format, ...) __attribute__((format(printf, 5, 6)));
  void draw_box(int top, int left, int bottom, int right, int foreground, int background);
  void tone(int frequency, int milliseconds);
  void alert_tone() { tone(5000, 200); }
  void done_tone() { tone(2500, 300); }
  void wait_ms(std::int32_t milliseconds);

  // --- the text-screen layer ---
  void write_text(const char* text) { model_.write_text(text); }
  void clear_screen() {
    model_.clear();
    rows_drawing_ = nullptr;
  }
  // The rows the display shows: 25, or 24 on a terminal of 24 rows.
  int shown_rows() { return platform_.display.shown_rows(); }
  // Draws what depends on shown_rows(), and draws it again whenever that
  // changes (the terminal resized), until the screen is next cleared. The
  // place, colours and cursor stay as they were.
  void draw_by_shown_rows(void (*draw)(Screen& screen));
  void set_cursor_visible(bool visible) { model_.set_cursor_visible(visible); }
  VideoConfig read_video_config() { return platform_.terminal.read_video_config(); }
  // Afterwards the model is blank in (7, 0) with the place at (1, 1).
  void set_video_mode(int mode, int rows);
  // The window title, asked for again whenever the screen is shown, so that
  // it follows the state it tells of.
  void set_title(std::function<std::string()> title) { title_ = std::move(title); }
  // The next key; the screen is shown first when the user is to be waited for.
  Key read_key();
  // The model and the title brought to the display; called on its own for
  // a long step during which no key is read.
  void present();
  void discard_waiting_keys() { platform_.keys.discard_waiting_keys(); }
  // MM/DD/YY
  std::string current_date_text();
  std::int32_t clock_ms() { return platform_.clock.clock_ms(); }

  const ScreenModel& model() const { return model_; }

 private:
  void write_formatted(const char* format, std::va_list arguments) __attribute__((format(printf, 2, 0)));
  const ScreenModel& shown_rows_changed() override;

  ScreenModel model_;
  Platform platform_;
  void (*rows_drawing_)(Screen& screen) = nullptr;
  std::function<std::string()> title_;
};

}  // namespace varnethil
