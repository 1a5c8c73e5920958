#pragma once
// A scripted platform for tests and tools: keys from a script, a virtual
// clock (waits cost no real time), a fixed date, and a record of tones,
// video mode changes and presented frames.

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key.h"
#include "platform/platform.h"
#include "platform/screen_model.h"

namespace varnethil {

// Thrown when the program waits for a key and the script has none left.
struct ScriptEnded {};

namespace keys {
inline const Key enter = Key::ch('\r');
inline const Key esc = Key::ch(27);
inline const Key tab = Key::ch('\t');
inline const Key backspace = Key::ch(8);
inline const Key shift_tab = Key::ext(scan_codes::kShiftTab);
inline const Key home = Key::ext(scan_codes::kHome);
inline const Key up = Key::ext(scan_codes::kUp);
inline const Key page_up = Key::ext(scan_codes::kPageUp);
inline const Key left = Key::ext(scan_codes::kLeft);
inline const Key right = Key::ext(scan_codes::kRight);
inline const Key end = Key::ext(scan_codes::kEnd);
inline const Key down = Key::ext(scan_codes::kDown);
inline const Key page_down = Key::ext(scan_codes::kPageDown);
inline const Key insert = Key::ext(scan_codes::kInsert);
inline const Key del = Key::ext(scan_codes::kDelete);
inline const Key f1 = Key::ext(scan_codes::kF1);
inline const Key f11 = Key::ext(scan_codes::kF11);
inline const Key f12 = Key::ext(scan_codes::kF12);
}  // namespace keys

// A tone as played: its pitch, and its length from start to stop on the
// virtual clock.
struct RecordedTone {
  double frequency_hz;
  std::int32_t start_ms;
  std::int32_t duration_ms;
};

class HeadlessBackend : public Display, public KeyInput, public Clock, public TerminalHold, private ToneOutput {
 public:
  HeadlessBackend() = default;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Every seam a Screen needs, all of them this backend.
  operator Platform() { return {*this, *this, *this, *this, *this}; }

  // --- the script ---
  // A key that arrives only once the program waits for one.
  HeadlessBackend& press(Key key);
  // A key typed ahead: already waiting when the key before it is read.
  HeadlessBackend& press_ahead(Key key);
  // Each character as its own key, each arriving when the program waits.
  HeadlessBackend& type(const std::string& text);
  // A paste of `text` (any bytes), as a terminal in paste mode sends it: one
  // key, arriving when the program waits, or typed ahead.
  HeadlessBackend& paste(const std::string& text, bool ahead = false);
  std::size_t keys_left() const { return script_.size() + available_.size(); }

  void set_date(CalendarDate date) { date_ = date; }
  // The terminal resized to show `rows` rows (24 or 25): the listener draws
  // again, and what it gives is presented.
  void set_shown_rows(int rows);
  void set_video_config(VideoConfig config) { video_ = config; }

  // --- what happened ---
  const std::vector<RecordedTone>& tones() const { return tones_; }
  const std::vector<VideoConfig>& mode_changes() const { return mode_changes_; }
  const std::optional<ScreenModel>& last_frame() const { return last_frame_; }
  // The window title last asked for; empty when none was.
  const std::string& title() const { return title_; }
  void clear_records();

  // --- the seams ---
  void present(const ScreenModel& model) override { last_frame_ = model; }
  void show_title(std::string_view title) override { title_ = title; }
  int shown_rows() override { return shown_rows_; }
  void listen_for_shown_rows(ShownRowsListener* listener) override { rows_listener_ = listener; }
  Key read_key() override;
  bool key_waiting() override { return !available_.empty(); }
  void discard_waiting_keys() override { available_.clear(); }
  VideoConfig read_video_config() override { return video_; }
  void set_video_mode(const VideoConfig& config) override;
  std::int32_t clock_ms() override { return now_ms_; }
  void sleep_until_ms(std::int32_t deadline_ms) override;
  CalendarDate today() override { return date_; }

  // Moves the virtual clock on, as time passing between keys.
  void advance_clock(std::int32_t milliseconds) { now_ms_ += milliseconds; }

 private:
  void start(double frequency_hz, int expected_ms) override;
  void stop() override;
  void push_key(Key key, bool ahead);

  struct ScriptKey {
    Key key;
    bool ahead;  // arrives together with the key before it
  };
  std::deque<ScriptKey> script_;
  std::deque<Key> available_;

  std::vector<RecordedTone> tones_;
  std::optional<double> sounding_hz_;
  std::int32_t sound_start_ms_ = 0;

  std::int32_t now_ms_ = 0;
  CalendarDate date_{2026, 12, 22};
  VideoConfig video_{7, 25};
  std::vector<VideoConfig> mode_changes_;
  std::optional<ScreenModel> last_frame_;
  std::string title_;
  int shown_rows_ = kScreenRows;
  ShownRowsListener* rows_listener_ = nullptr;
};

}  // namespace varnethil
