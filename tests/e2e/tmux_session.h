#pragma once
// A private tmux server with one 80x25 pane for one test case (or for a
// walk of cases that share it), in a fresh temporary directory. The destructor kills the server and removes the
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
  bool line_drawing = false;  // shown from the terminal's line-drawing set
};
using StyledRow = std::vector<StyledCell>;

// Parses `capture-pane -e` output (SGR sequences and UTF-8 text) into rows.
// Cells between SO and SI come from the line-drawing set: their text is the
// glyph that set shows (a box line for "q"), not the letter.
std::vector<StyledRow> parse_styled_capture(std::string_view captured);

// Whether the process has read every byte sent to its terminal and waits
// for a key with no time limit.
bool waits_for_key(pid_t pid);

class TmuxSession {
 public:
  static bool tmux_available();

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane's rows from the start (25 unless set): set before starting.
  void set_rows(int rows) { rows_ = rows; }

  // The case's own directory, the program's working directory.
  const std::filesystem::path& dir() const { return dir_; }

  // Runs the program in the pane, in dir(), with these environment settings
  // (TERM and the locale by default). Around it, a wrapper records the
  // terminal modes before and after (`stty -g`), the program's process id
  // and its exit status as a shell reports it (128 + signal for a signal).
  void start_program(const std::vector<std::string>& environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8"});
  // The same, with everything the program writes to the terminal logged
  // (tmux pipe-pane) from its first byte on; output_log() gives it.
  void start_program_logged(const std::vector<std::string>& environment);
  // The program typed into an interactive shell with job control, so that
  // Ctrl-Z stops it and `fg` continues it. Records the process id only;
  // logged, the terminal's output goes to output_log() too.
  void start_program_in_shell(const std::vector<std::string>& environment, bool logged = false);
  std::string output_log() const { return file_text("output.log"); }
  // The start line start_program_in_shell types (process id recorded, then
  // exec), as the script program.sh in dir(), for a wrapper of the test's
  // own to run.
  void write_program_script(const std::vector<std::string>& environment);
  // An interactive shell with job control, and this command line typed in.
  void start_shell_command(const std::string& command_line);

  // Shell commands the wrapper runs just before the program, in the shell
  // that becomes the program (so a `ulimit` binds the program alone, not the
  // wrapper's own record files). Set before starting; no single quotes.
  void set_program_setup(std::string shell_commands) { program_setup_ = std::move(shell_commands); }
  // A command the program runs under (strace or setpriv and its options), its words
  // put before the program's path. Set before starting; words of plain
  // characters only (no blanks or quotes).
  void set_program_launcher(std::vector<std::string> words) { program_launcher_ = std::move(words); }
  // The program's command-line arguments. Set before starting.
  void set_program_arguments(std::vector<std::string> arguments) { program_arguments_ = std::move(arguments); }

  // Keys by tmux name ("Down", "Enter", "C-c", "F1"), sent as the pane's
  // terminal sends them.
  void send_keys(const std::vector<std::string>& keys);
  void send_literal(std::string_view text);
  // Raw bytes, all delivered at once.
  void send_bytes(std::string_view bytes);
  // Raw bytes, one send-keys call per byte.
  void send_bytes_one_by_one(std::string_view bytes);
  // Raw bytes of any amount, as typed (no paste marks), fed to the pane as
  // fast as the program reads them; the call does not wait for that.
  void type_in_bulk(std::string_view bytes);
  void resize(int columns, int rows);

  // The terminal bell: forget earlier rings, then ask whether one came
  // since (tmux's bell flag of the program's window).
  void clear_bell();
  bool bell_rang();

  std::string capture_text();
  // The normal screen while the program shows the alternate one: what the
  // user finds again when it ends.
  std::string capture_normal_screen();
  // The rows of the pane as first set up (25 unless set_rows), as shown, line-drawing cells as their glyphs,
  // trailing blanks dropped, each row ending in LF.
  std::string capture_rows();
  // A pane format variable ("cursor_flag", "alternate_on", "cursor_x").
  std::string pane_format(const std::string& variable);
  // The text cursor as (row, column), both from 1.
  std::pair<int, int> cursor();
  std::vector<StyledRow> capture_styled();
  // Row 1-25 of the plain capture, trailing blanks dropped.
  std::string row_text(int row);

  bool wait_for_text(std::string_view text, std::chrono::seconds deadline = kDefaultDeadline);
  bool wait_until(const std::function<bool()>& condition, std::chrono::seconds deadline = kDefaultDeadline);
  // The exit status once the program has ended, else nullopt at the deadline.
  std::optional<int> wait_for_exit(std::chrono::seconds deadline = kDefaultDeadline);
  std::optional<pid_t> program_pid(std::chrono::seconds deadline = kDefaultDeadline);
  // Waits until the program has read every byte sent to it and acted on
  // it: its terminal holds no unread input and it waits for a key with no
  // time limit. Where a test has nothing on the screen to wait for (a key
  // that must do nothing), this stands in for a guess at the time it takes.
  bool wait_for_key_read(std::chrono::seconds deadline = kDefaultDeadline);
  // Waits until the program is in a wait with a time limit (a tone, the
  // escape delay) with its input read: keys sent now arrive during it.
  bool wait_for_timed_wait(std::chrono::seconds deadline = kDefaultDeadline);

  // Waits until the wrapper has recorded the terminal modes after the
  // program and its exit status.
  bool wait_for_wrapper_end(std::chrono::seconds deadline = kDefaultDeadline);
  // Whether the pane shows the alternate screen (also after the program ended).
  bool alternate_screen_on() { return pane_format("alternate_on") == "1"; }
  // Waits until the pane shows the main screen with the cursor on, as the
  // program leaves them when it ends or stops: tmux may not have read its
  // last bytes yet when the shell or the wrapper already knows.
  bool wait_for_screen_given_back(std::chrono::seconds deadline = kDefaultDeadline);
  // The terminal closed under the program, as a window closed by its user:
  // the server goes, and with it the pane's pseudo-terminal.
  void close_terminal();
  // Types fg and Enter at the shell the program was stopped from.
  void continue_with_fg();

  // The text of a file in dir(), empty when missing.
  std::string file_text(const std::string& name) const;

 private:
  std::string tmux(const std::vector<std::string>& arguments);
  void write_wrapper(const std::vector<std::string>& environment, bool gated);
  std::string program_line(const std::vector<std::string>& environment) const;
  void new_session(const std::string& command);

  std::filesystem::path dir_;
  std::string server_;
  bool started_ = false;
  bool spare_window_ = false;
  int rows_ = 25;
  bool wrapped_ = false;  // started by the wrapper that records the status
  std::string program_setup_;
  std::vector<std::string> program_launcher_;
  std::vector<std::string> program_arguments_;
};

}  // namespace varnethil::e2e
