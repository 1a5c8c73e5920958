#pragma once
// A private tmux server with one 80x25 pane for one test case, in a fresh
// temporary directory. The destructor kills the server and removes the
// directory, also when the case fails. Waits take deadlines of seconds: the
// screen is polled until it shows what is expected or the deadline passes.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnethil::e2e {

using namespace std::chrono_literals;
constexpr std::chrono::seconds kDefaultDeadline = 10s;

// One cell of a captured pane with its attributes. Colours are terminal
// colour indices (0-255), -1 for the terminal's default.
struct StyledCell {
  std::string text;  // the character, UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool reverse = false;
};
using StyledRow = std::vector<StyledCell>;

// Parses `capture-pane -e` output (SGR sequences and UTF-8 text) into rows.
std::vector<StyledRow> parse_styled_capture(std::string_view captured);

class TmuxSession {
 public:
  static bool tmux_available();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The case's own directory, the program's working directory.
  const std::filesystem::path& dir() const { return dir_; }

  // Runs the program in the pane, in dir(), with these environment settings
  // (TERM and the locale by default). Around it, a wrapper records the
  // terminal modes before and after (`stty -g`), the program's process id
  // and its exit status as a shell reports it (128 + signal for a signal).
  void start_program(const std::vector<std::string>& environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8"});

  // Keys by tmux name ("Down", "Enter", "C-c", "F1"), sent as the pane's
  // terminal sends them.
  void send_keys(const std::vector<std::string>& keys);
  void send_literal(std::string_view text);
  // Raw bytes, all delivered at once.
  void send_bytes(std::string_view bytes);
  void resize(int columns, int rows);

  // Every byte the program writes to its terminal, from its first, kept in
  // a file of dir(): call before start_program. recorded_output() gives
  // what has come so far.
  void record_output() { record_output_ = true; }
  std::string recorded_output() const { return file_text("output"); }

  // The terminal bell: forget earlier rings, then ask whether one came
  // since (tmux's bell flag of the program's window).
  void clear_bell();
  bool bell_rang();

  std::string capture_text();
  std::vector<StyledRow> capture_styled();
  // Row 1-25 of the plain capture, trailing blanks dropped.
  std::string row_text(int row);

  bool wait_for_text(std::string_view text, std::chrono::seconds deadline = kDefaultDeadline);
  bool wait_until(const std::function<bool()>& condition, std::chrono::seconds deadline = kDefaultDeadline);
  // The exit status once the program has ended, else nullopt at the deadline.
  std::optional<int> wait_for_exit(std::chrono::seconds deadline = kDefaultDeadline);
  std::optional<pid_t> program_pid(std::chrono::seconds deadline = kDefaultDeadline);

  // The text of a file in dir(), empty when missing.
  std::string file_text(const std::string& name) const;

  // Shell commands the wrapper runs just before the program, in the shell
  // that becomes the program (so a `ulimit` binds the program alone, not the
  // wrapper's own record files). Set before start_program; no single quotes.
  void set_program_setup(std::string shell_commands) { program_setup_ = std::move(shell_commands); }

  // The pane's cursor as (row, column), both from 1.
  std::pair<int, int> cursor_place();
  // Waits until the wrapper has ended too (its record of the terminal modes
  // after the program is complete then) and tmux has marked the pane dead,
  // which scrolls the pane's text up by a line.
  bool wait_for_wrapper_end(std::chrono::seconds deadline = kDefaultDeadline);
  // Whether the pane shows the alternate screen (also after the program ended).
  bool alternate_screen_on();

 private:
  std::string tmux(const std::vector<std::string>& arguments);

  std::filesystem::path dir_;
  std::string server_;
  bool started_ = false;
  bool spare_window_ = false;
  std::string program_setup_;
  bool record_output_ = false;
};

}  // namespace varnethil::e2e
