#pragma once
// What the text-screen layer needs from a platform: presenting the screen
// model, key bytes in the (0, scan code) form, the video configuration, a
// millisecond clock and the date, the speaker ports, and the way out.
// The terminal backend and the headless test backend implement it.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen_model.h"
#include "platform/speaker_ports.h"

namespace varnethil {

// Told by the backend that the rows the display shows changed while the
// program waited: draws again what depends on them, and gives the model to
// show then.
class ShownRowsListener {
 public:
  virtual const ScreenModel& shown_rows_changed() = 0;

 protected:
  ~ShownRowsListener() = default;
};

struct VideoConfig {
  int video_mode = 3;
  int text_rows = 25;
  friend bool operator==(const VideoConfig&, const VideoConfig&) = default;
};

// The 80x25 colour text mode the program selects at start.
constexpr int kColourTextMode = 3;

struct CalendarDate {
  int year = 2000;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
};

class Backend {
 public:
  virtual ~Backend() = default;

  // The program is about to block (a key read, a tone): bring the display up
  // to date with the model. Never called per write.
  virtual void present(const ScreenModel& model) = 0;

  // One key byte, waiting for it if none is there. An extended key is a 0
  // followed by its scan code.
  virtual std::uint8_t read_key_byte() = 0;
  // True when a key byte can be read without waiting.
  virtual bool key_byte_waiting() = 0;
  // The text of the paste whose key was read last, once; empty when none.
  virtual std::string take_pasted_text() { return {}; }

  // How many of the model's rows the display shows: all of them, or the
  // first kFewestShownRows on a terminal that has no more.
  virtual int shown_rows() { return kScreenRows; }
  // The one listener told when shown_rows() changes; nullptr for none.
  virtual void listen_for_shown_rows(ShownRowsListener* listener) { (void)listener; }

  virtual VideoConfig read_video_config() = 0;
  // Mode 3 takes the display for the program; the configuration read at start
  // gives it back as it was found.
  virtual void set_video_mode(const VideoConfig& config) = 0;

  // Milliseconds since the program started; never decreases.
  virtual std::int32_t clock_ms() = 0;
  // Blocks (without spinning) until clock_ms() reaches the deadline or a
  // little earlier; callers check the clock again.
  virtual void sleep_until_ms(std::int32_t deadline_ms) = 0;
  virtual CalendarDate today() = 0;

  virtual SpeakerPorts& speaker() = 0;

  // Gives the display and keyboard back to the user (idempotent). Called
  // before a failure message so the user sees it.
  virtual void release_terminal() = 0;
  virtual void write_stdout(std::string_view text) = 0;
  // Why a failure happened, after the fixed message on stdout.
  virtual void write_stderr(std::string_view text) = 0;
  // Ends the program; releases the terminal first when still held.
  [[noreturn]] virtual void exit_program(int status) = 0;
};

}  // namespace varnethil
