/*
 * Text, boxes and colours go into model_, and nothing reaches the display until present() hands
 * the model over. read_key() and tone() call present() before they block, so the player sees the
 * current screen while the program waits. Keys, clock, tones and terminal mode are all reached
 * through platform_.
 */
#include "screen/screen.h"

#include <cstdarg>
#include <cstdio>
#include <optional>

#include "platform/timer_pitch.h"

namespace varnethil {

void Screen::set_text_place(int row, int column, int foreground, int background) {
  model_.set_place(row, column);
  model_.set_colours(foreground, background);
}

void Screen::write_formatted(const char* format, std::va_list arguments) {
  char text[kMaxPrintfLength + 1];
  // vsnprintf never writes past the buffer; a longer result is cut.
  const int produced = std::vsnprintf(text, sizeof text, format, arguments);
  // A negative count is a formatting error that leaves the buffer's contents unreliable, so
  // nothing is written.
  if (produced < 0) return;
  write_text(text);
}

void Screen::screen_printf(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  write_formatted(format, arguments);
  va_end(arguments);
}

void Screen::print_at(int row, int column, Colours colours, const char* format, ...) {
  set_text_place(row, column, colours);
  std::va_list arguments;
  va_start(arguments, format);
  write_formatted(format, arguments);
  va_end(arguments);
}

void Screen::draw_box(int top, int left, int bottom, int right, int foreground, int background) {
  auto put = [&](int row, int column, std::uint8_t code) {
    set_text_place(row, column, foreground, background);
    const char text[2] = {static_cast<char>(code), '\0'};
    write_text(text);
  };
  // The blanks go first because they cover the whole rectangle, border cells included; edges and
  // then corners are drawn over them.
  for (int column = left; column <= right; ++column)
    for (int row = top; row <= bottom; ++row) put(row, column, ' ');
  for (int column = left + 1; column <= right - 1; ++column) {
    put(top, column, 205);
    put(bottom, column, 205);
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    put(row, left, 186);
    put(row, right, 186);
  }
  put(top, left, 201);
  put(bottom, left, 200);
  put(top, right, 187);
  put(bottom, right, 188);
}

void Screen::tone(int frequency, int milliseconds) {
  const std::optional<double> pitch = timer_pitch_hz(frequency);
  // The screen is shown before the program holds for the tone.
  present();
  // Without a pitch no tone starts, but the wait below still runs, so the timing stays the same.
  if (pitch) platform_.tones.start(*pitch, milliseconds);
  wait_ms(milliseconds);
  if (pitch) platform_.tones.stop();
}

void Screen::wait_ms(std::int32_t milliseconds) {
  // Unsigned arithmetic: the deadline may pass the end of the 32-bit range.
  const std::int32_t target = static_cast<std::int32_t>(static_cast<std::uint32_t>(platform_.clock.clock_ms()) +
                                                        static_cast<std::uint32_t>(milliseconds));
  for (;;) {
    const std::int32_t now = platform_.clock.clock_ms();
    // The signed difference stays right across the wrap for waits under 2^31 ms: from 2147483600,
    // 100 ms gives target -2147483596, and at 2147483647 the difference is -53, so 53 ms remain.
    // The clock is read again after each sleep, so waking early only sleeps again.
    if (milliseconds <= 0 ||
        static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(target)) >= 0)
      return;
    platform_.clock.sleep_until_ms(target);
  }
}

void Screen::set_video_mode(int mode, int rows) {
  platform_.terminal.set_video_mode(VideoConfig{mode, rows});
  model_.set_colours(7, 0);
  clear_screen();
}

void Screen::draw_by_shown_rows(void (*draw)(Screen& screen)) {
  // The pointer is kept after this call, and shown_rows_changed() runs the function again later,
  // so it must be able to redraw at any time.
  rows_drawing_ = draw;
  draw(*this);
}

const ScreenModel& Screen::shown_rows_changed() {
  if (rows_drawing_ != nullptr) {
    // Mid-edit: the field's place and colours, and its cursor, must stay.
    const int row = model_.row(), column = model_.column();
    const int foreground = model_.foreground(), background = model_.background();
    rows_drawing_(*this);
    model_.set_place(row, column);
    model_.set_colours(foreground, background);
  }
  return model_;
}

Key Screen::read_key() {
  // With keys already queued the frame is skipped, so a burst of input is not slowed by drawing.
  if (!platform_.keys.key_waiting()) present();
  return platform_.keys.read_key();
}

void Screen::present() {
  if (title_) platform_.display.show_title(title_());
  platform_.display.present(model_);
}

std::string Screen::current_date_text() {
  const CalendarDate date = platform_.clock.today();
  char text[16];
  // Adding 100 keeps a negative year's remainder in 0..99: -5 gives 95.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100, ((date.year % 100) + 100) % 100);
  return text;
}

}  // namespace varnethil
