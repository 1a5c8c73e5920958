/*
 * Stands in for a terminal with scripted keys, a simulated clock and records of what the program
 * did. Keys wait in script_ until a read moves them to available_, and sleeping advances now_ms_
 * at once, which is also the time base for recorded tones.
 */
#include "platform/headless/headless_backend.h"

namespace varnethil {

void HeadlessBackend::push_key(Key key, bool ahead) { script_.push_back({std::move(key), ahead}); }

HeadlessBackend& HeadlessBackend::press(Key key) {
  push_key(key, false);
  return *this;
}

HeadlessBackend& HeadlessBackend::press_ahead(Key key) {
  push_key(key, true);
  return *this;
}

HeadlessBackend& HeadlessBackend::paste(const std::string& text, bool ahead) {
  push_key(Key::paste(text), ahead);
  return *this;
}

HeadlessBackend& HeadlessBackend::type(const std::string& text) {
  for (char c : text) press(Key::ch(c));
  return *this;
}

// Throws ScriptEnded when both queues are empty, as no key could ever end the wait.
Key HeadlessBackend::read_key() {
  if (available_.empty()) {
    // The program waits: the next key arrives, and with it every key typed
    // ahead of the program.
    if (script_.empty()) throw ScriptEnded{};
    // With a pressed, b pressed ahead and c pressed, the first read moves a and b over and returns
    // a; the second returns b, and the third fetches c.
    do {
      available_.push_back(std::move(script_.front().key));
      script_.pop_front();
    } while (!script_.empty() && script_.front().ahead);
  }
  Key next = std::move(available_.front());
  available_.pop_front();
  return next;
}

void HeadlessBackend::set_shown_rows(int rows) {
  if (rows == shown_rows_) return;
  // Stored before the listener is called, so a redraw that asks for the row count gets the new
  // one.
  shown_rows_ = rows;
  if (rows_listener_ != nullptr) present(rows_listener_->shown_rows_changed());
}

void HeadlessBackend::set_video_mode(const VideoConfig& config) {
  mode_changes_.push_back(config);
  video_ = config;
}

void HeadlessBackend::sleep_until_ms(std::int32_t deadline_ms) {
  // Subtracting as unsigned avoids signed overflow. At 100, a deadline of 150 moves the clock to
  // 150, while 80 gives -20 and leaves it alone.
  if (static_cast<std::int32_t>(static_cast<std::uint32_t>(deadline_ms) - static_cast<std::uint32_t>(now_ms_)) > 0)
    now_ms_ = deadline_ms;
}

void HeadlessBackend::clear_records() {
  tones_.clear();
  mode_changes_.clear();
}

void HeadlessBackend::start(double frequency_hz, int /*expected_ms*/) {
  sounding_hz_ = frequency_hz;
  sound_start_ms_ = now_ms_;
}

void HeadlessBackend::stop() {
  // A stop with no tone sounding records nothing; a tone from 100 to 150 is kept with a length of
  // 50.
  if (sounding_hz_) tones_.push_back({*sounding_hz_, sound_start_ms_, now_ms_ - sound_start_ms_});
  sounding_hz_.reset();
}

}  // namespace varnethil
