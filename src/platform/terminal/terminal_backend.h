#pragma once
// The platform on a real terminal: ncurses for output (wide-character, the
// terminal's own terminfo entry), raw bytes from the tty decoded into key
// bytes, the terminal bell for tones, a monotonic clock. The terminal is
// taken when the program selects 80x25 colour text and given back as it was
// found on every way out.

#include <memory>
#include <string>

#include "platform/backend.h"

namespace varnethil {

struct SoundEnvironment;

// The mode number read_video_config reports: the terminal as the user had
// it. Selecting it gives the terminal back.
constexpr int kTerminalAsFoundMode = -1;

class TerminalBackend : public Backend {
 public:
  // Checks, writing nothing anywhere, that standard input and output are
  // terminals, that the process controls the one on standard input, and that
  // TERM names a known terminal able to place the cursor.
  // Gives nullptr and the reason in `problem` when not.
  static std::unique_ptr<TerminalBackend> open(std::string& problem);
  // The same, with the tone output chosen from `sound` rather than from the
  // process's own environment and terminal.
  static std::unique_ptr<TerminalBackend> open(std::string& problem, const SoundEnvironment& sound);
  ~TerminalBackend() override;

  void present(const ScreenModel& model) override;
  std::uint8_t read_key_byte() override;
  bool key_byte_waiting() override;
  std::string take_pasted_text() override;
  int shown_rows() override;
  void listen_for_shown_rows(ShownRowsListener* listener) override;
  VideoConfig read_video_config() override;
  void set_video_mode(const VideoConfig& config) override;
  std::int32_t clock_ms() override;
  void sleep_until_ms(std::int32_t deadline_ms) override;
  CalendarDate today() override;
  SpeakerPorts& speaker() override;
  void release_terminal() override;
  void write_stdout(std::string_view text) override;
  void write_stderr(std::string_view text) override;
  [[noreturn]] void exit_program(int status) override;

  struct Impl;

 private:
  explicit TerminalBackend(std::unique_ptr<Impl> impl);
  static std::unique_ptr<TerminalBackend> open(std::string& problem, const SoundEnvironment* sound);
  std::unique_ptr<Impl> impl_;
};

}  // namespace varnethil
