#pragma once
// The platform on a real terminal: ncurses for output (wide-character, the
// terminal's own terminfo entry), raw bytes from the tty decoded into keys,
// the best tone output the user has, a monotonic clock. The terminal is
// taken when the program selects 80x25 colour text and given back as it was
// found on every way out.

#include <memory>
#include <string>

#include "platform/platform.h"

namespace varnethil {

struct SoundEnvironment;

// The mode number read_video_config reports: the terminal as the user had
// it. Selecting it gives the terminal back.
constexpr int kTerminalAsFoundMode = -1;

class TerminalBackend : public Display, public KeyInput, public Clock, public TerminalHold {
 public:
  // Checks, writing nothing anywhere, that standard input and output are
  // terminals, that the process controls the one on standard input, and that
  // TERM names a known terminal able to place the cursor.
  // Gives nullptr and the reason in `problem` when not. The tone output is
  // chosen from `sound` where given, else from the process's own
  // environment and terminal.
  static std::unique_ptr<TerminalBackend> open(std::string& problem, const SoundEnvironment* sound = nullptr);
  // Gives back the terminal and whatever the tones changed on it.
  ~TerminalBackend() override;

  operator Platform();

  void present(const ScreenModel& model) override;
  void show_title(std::string_view title) override;
  int shown_rows() override;
  void listen_for_shown_rows(ShownRowsListener* listener) override;
  Key read_key() override;
  bool key_waiting() override;
  void discard_waiting_keys() override;
  VideoConfig read_video_config() override;
  void set_video_mode(const VideoConfig& config) override;
  std::int32_t clock_ms() override;
  void sleep_until_ms(std::int32_t deadline_ms) override;
  CalendarDate today() override;

  // Gives the display and keyboard back to the user (idempotent), so that
  // what the program says last shows on the user's own screen.
  void release_terminal();
  // The tone output chosen at start.
  ToneOutput& tones();

  struct Impl;

 private:
  explicit TerminalBackend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace varnethil
