#pragma once
// A scripted backend for tests and tools: keys from a script, a virtual
// clock (waits cost no real time), a fixed date, and a record of speaker
// port traffic, tones, standard output and presented frames.

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/key_codes.h"
#include "platform/screen_model.h"
#include "platform/speaker_ports.h"

namespace varnethil {

// Thrown by exit_program so a test can see the status.
struct ProgramExit {
  int status;
};

// Thrown when the program waits for a key and the script has none left.
struct ScriptEnded {};

// A key as the keyboard delivers it: one byte, or 0 and a scan code.
struct Key {
  std::uint8_t first;
  std::optional<std::uint8_t> scan;

  static Key ch(char c) { return Key{static_cast<std::uint8_t>(c), std::nullopt}; }
  static Key ext(std::uint8_t scan_code) { return Key{kExtendedKey, scan_code}; }
};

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

// One access to a speaker port, in program order.
struct PortAccess {
  enum Kind { kOut, kIn } kind;
  std::uint16_t port;
  std::uint8_t value;  // written, or the value the read gave
  std::int32_t at_ms;
  friend bool operator==(const PortAccess&, const PortAccess&) = default;
};

// A tone decoded from the gate: frequency from the divisor, length from gate
// on to gate off on the virtual clock.
struct RecordedTone {
  double frequency_hz;
  std::int32_t start_ms;
  std::int32_t duration_ms;
};

class HeadlessBackend : public Backend, private ToneOutput {
 public:
  HeadlessBackend();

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
  const std::vector<PortAccess>& port_log() const { return port_log_; }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  const std::string& stdout_text() const { return stdout_; }
  const std::string& stderr_text() const { return stderr_; }
  const std::vector<VideoConfig>& mode_changes() const { return mode_changes_; }
  bool released() const { return released_; }
  // The model as last presented.
  const std::optional<ScreenModel>& last_frame() const { return last_frame_; }
  void clear_records();

  // --- Backend ---
  void present(const ScreenModel& model) override;
  std::uint8_t read_key_byte() override;
  bool key_byte_waiting() override { return !available_.empty(); }
  int shown_rows() override { return shown_rows_; }
  void listen_for_shown_rows(ShownRowsListener* listener) override { rows_listener_ = listener; }
  std::string take_pasted_text() override { return std::move(taken_paste_); }
  VideoConfig read_video_config() override { return video_; }
  void set_video_mode(const VideoConfig& config) override;
  std::int32_t clock_ms() override { return now_ms_; }
  void sleep_until_ms(std::int32_t deadline_ms) override;
  CalendarDate today() override { return date_; }
  SpeakerPorts& speaker() override { return recorder_; }
  void release_terminal() override { released_ = true; }
  void write_stdout(std::string_view text) override { stdout_.append(text); }
  void write_stderr(std::string_view text) override { stderr_.append(text); }
  [[noreturn]] void exit_program(int status) override;

  // Moves the virtual clock on, as time passing between keys.
  void advance_clock(std::int32_t milliseconds) { now_ms_ += milliseconds; }

 private:
  // Records port traffic and passes it to the decoder.
  class RecordingPorts : public SpeakerPorts {
   public:
    RecordingPorts(HeadlessBackend& owner, ToneOutput& output) : owner_(owner), decoder_(output) {}
    void out(std::uint16_t port, std::uint8_t value) override;
    std::uint8_t in(std::uint16_t port) override;
    void expect_tone_length(int milliseconds) override { decoder_.expect_tone_length(milliseconds); }

   private:
    HeadlessBackend& owner_;
    SpeakerPortDecoder decoder_;
  };

  void start(double frequency_hz, int expected_ms) override;
  void stop() override;
  void push_key(Key key, bool ahead, bool paste = false);

  struct ScriptByte {
    std::uint8_t byte;
    bool ahead;  // arrives together with the key before it
    bool key_start;
    bool paste = false;  // the scan byte of a paste: its text is next in pastes_
  };
  std::deque<ScriptByte> script_;
  std::deque<ScriptByte> available_;
  std::deque<std::string> pastes_;
  std::string taken_paste_;

  RecordingPorts recorder_;
  std::vector<PortAccess> port_log_;
  std::vector<RecordedTone> tones_;
  std::optional<double> sounding_hz_;
  std::int32_t sound_start_ms_ = 0;

  std::int32_t now_ms_ = 0;
  CalendarDate date_{2026, 12, 22};
  VideoConfig video_{7, 25};
  std::vector<VideoConfig> mode_changes_;
  std::string stdout_;
  std::string stderr_;
  bool released_ = false;
  std::optional<ScreenModel> last_frame_;
  int shown_rows_ = kScreenRows;
  ShownRowsListener* rows_listener_ = nullptr;
};

}  // namespace varnethil
