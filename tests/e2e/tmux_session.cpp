/*
 * Drives a program inside a private tmux server, so a test can type at it, resize it, and read
 * back screen, cursor, terminal modes and exit status. A start method writes or types a shell line
 * and opens the session; after that, each action and query is a separate tmux command run in a
 * child process. Facts tmux cannot give, such as process id, exit status and modes, pass through
 * small files in the session's own directory. Since the program runs on its own time, tests poll
 * with the waiting methods before they judge a result. The destructor ends the server before it
 * deletes the directory.
 */
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "e2e/traced_process.h"

namespace varnethil::e2e {
namespace {

// Runs argv with the output captured; tmux is told the terminal speaks UTF-8.
std::string run(const std::vector<std::string>& argv, int* status = nullptr) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    // Input and error output go to /dev/null, so the child cannot take the test's input and its
    // error messages never mix with the captured text.
    const int null_fd = ::open("/dev/null", O_RDWR);
    ::dup2(null_fd, STDIN_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // execvp wants a null-terminated array of pointers. These point into argv's strings, which
    // live on in the child's copy of memory until exec replaces it.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  std::string output;
  char buffer[4096];
  // Read to the end before waiting: a child with more output than the pipe holds would otherwise
  // block, and waitpid with it. The end comes only when every write end is closed, which is why
  // the parent closed its own above.
  for (;;) {
    const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_fds[0]);
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  // A child ended by a signal gives -1; one whose exec failed gives the 127 from above.
  if (status) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return output;
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so each one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// The length follows from the lead byte alone: 0xC3 gives 2, 0xE2 gives 3. ASCII and stray
// continuation bytes give 1, so the parser always moves forward.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Changes only what the parameters name and leaves the rest of the running style alone. No
// parameters at all means a reset, as 0 does. Colours share one scale: 0 to 7 normal, 8 to 15
// bright (93 gives 93 - 90 + 8 = 11), and palette numbers as they are; -1 is the terminal's
// default.
void apply_sgr(const std::vector<int>& params, StyledCell& style) {
  if (params.empty()) {
    style = StyledCell{};
    return;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      style = StyledCell{};
    } else if (p == 1) {
      style.bold = true;
    } else if (p == 22) {
      style.bold = false;
    } else if (p == 7) {
      style.reverse = true;
    } else if (p == 27) {
      style.reverse = false;
    } else if (p >= 30 && p <= 37) {
      style.foreground = p - 30;
    } else if (p >= 90 && p <= 97) {
      style.foreground = p - 90 + 8;
    } else if (p == 39) {
      style.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      style.background = p - 40;
    } else if (p >= 100 && p <= 107) {
      style.background = p - 100 + 8;
    } else if (p == 49) {
      style.background = -1;
    } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (p == 38 ? style.foreground : style.background) = params[i + 2];
      // Steps over the 5 and the palette number. For 38;5;7 the 7 would otherwise be read again as
      // reverse video.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
      (p == 38 ? style.foreground : style.background) = -2;  // direct colour: not expected here
      i += 4;
    }
  }
}

// What the VT100 line-drawing set shows for a letter.
std::string line_drawing_glyph(char letter) {
  switch (letter) {
    case 'j': return "\u2518";
    case 'k': return "\u2510";
    case 'l': return "\u250c";
    case 'm': return "\u2514";
    case 'n': return "\u253c";
    case 'q': return "\u2500";
    case 't': return "\u251c";
    case 'u': return "\u2524";
    case 'v': return "\u2534";
    case 'w': return "\u252c";
    case 'x': return "\u2502";
    case 'a': return "\u2592";
    case '0': return "\u2588";
    case '`': return "\u25c6";
    case '~': return "\u00b7";
    default: return std::string(1, letter);
  }
}

}  // namespace

// Style and character set are kept outside the rows, so an attribute set on one row still holds on
// the next until a sequence changes it.
std::vector<StyledRow> parse_styled_capture(std::string_view captured) {
  std::vector<StyledRow> rows(1);
  StyledCell style;
  bool line_drawing = false;
  std::size_t i = 0;
  while (i < captured.size()) {
    const unsigned char c = static_cast<unsigned char>(captured[i]);
    if (c == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t j = i + 2;
      std::vector<int> params;
      int value = 0;
      bool have = false;
      while (j < captured.size() &&
             (std::isdigit(static_cast<unsigned char>(captured[j])) || captured[j] == ';' || captured[j] == ':')) {
        if (captured[j] == ';' || captured[j] == ':') {
          // A separator stores the number before it, or 0 when there was none: ";5" gives 0 and 5.
          // The last number has no separator after it and is stored after the loop, so "1;33"
          // gives 1 and 33, while a bare "m" leaves the list empty.
          params.push_back(have ? value : 0);
          value = 0;
          have = false;
        } else {
          value = value * 10 + (captured[j] - '0');
          have = true;
        }
        ++j;
      }
      if (have) params.push_back(value);
      // Sequences with another final byte are skipped without a cell or a change of style.
      if (j < captured.size() && captured[j] == 'm') apply_sgr(params, style);
      i = j + 1;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    // SO and SI switch line drawing on and off; they take no place in the row.
    if (c == 0x0E || c == 0x0F) {
      line_drawing = c == 0x0E;
      ++i;
      continue;
    }
    const std::size_t length = utf8_length(c);
    StyledCell cell = style;
    // Only single-byte characters are translated, so after SO a q becomes a horizontal line while
    // a UTF-8 character stays itself. Each character makes one cell, whatever its width on the
    // screen.
    cell.line_drawing = line_drawing && length == 1;
    cell.text = cell.line_drawing ? line_drawing_glyph(captured[i]) : std::string(captured.substr(i, length));
    rows.back().push_back(cell);
    i += length;
  }
  // A newline opens the next row at once, so text ending in one leaves an empty row too many:
  // "ab\ncd\n" gives two rows, and empty input gives none.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

bool TmuxSession::tmux_available() {
  // Starts as a failure, since run leaves it untouched when it cannot make a pipe.
  int status = -1;
  run({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession() {
  // Process id and counter together name the server, so sessions in one test program, or in
  // several running at once, do not share one.
  static std::atomic<int> counter{0};
  std::string pattern = (std::filesystem::temp_directory_path() / "varnethil-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
  server_ = "varnethil-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

TmuxSession::~TmuxSession() {
  if (started_) {
    run({"tmux", "-L", server_, "kill-server"});
    // The hangup ends a program still running; its wrapper then records
    // the status. Let both finish before the directory goes.
    const pid_t pid = static_cast<pid_t>(std::atoi(file_text("pid").c_str()));
    // Signal 0 sends nothing and only asks whether the process exists. A missing pid file reads as
    // empty text, hence 0, and skips the wait.
    if (pid > 0) wait_until([&] { return ::kill(pid, 0) != 0; }, 3s);
    // Only the wrapper writes this file; after a start in a shell the wait would just use up its
    // second.
    if (wrapped_) wait_until([&] { return std::filesystem::exists(dir_ / "exit_status"); }, 1s);
  }
  // With an error code remove_all does not throw on a file system error, which inside a destructor
  // would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

// Every command names this session's server. The exit status is dropped, so a failed command shows
// only in what it prints.
std::string TmuxSession::tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"tmux", "-u", "-L", server_};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run(argv);
}

// The program's start: its process id into a file, then exec with the
// environment settings.
std::string TmuxSession::program_line(const std::vector<std::string>& environment) const {
  std::string env;
  for (const std::string& setting : environment) env += " " + shell_quote(setting);
  const std::string setup = program_setup_.empty() ? "" : program_setup_ + "; ";
  std::string launcher;
  for (const std::string& word : program_launcher_) launcher += " " + shell_quote(word);
  std::string arguments;
  for (const std::string& argument : program_arguments_) arguments += " " + shell_quote(argument);
  // The shell writes its own process id and then becomes env by exec, which in turn becomes what
  // it starts, so the id stays valid. The rename lets a reader that sees the pid file find it
  // complete. The program's path arrives as $0 and its arguments as "$@"; launcher words stand
  // before both.
  return "sh -c 'echo $$ > pid.tmp; mv pid.tmp pid; " + setup + "exec env" + env + launcher + " \"$0\" \"$@\"' " +
         shell_quote(VARNETHIL_PROGRAM) + arguments;
}

void TmuxSession::write_wrapper(const std::vector<std::string>& environment, bool gated) {
  // The outer shell survives the signals a key sends to the whole
  // foreground group, to record the status; the program gets default
  // actions back at exec. A gated start waits until the test says go.
  std::ofstream script(dir_ / "run.sh");
  // The trap runs a command that does nothing instead of being empty, because an ignored signal
  // would stay ignored across exec. The status is taken directly after the program, before stty
  // replaces it; an end by SIGTERM gives 128 + 15 = 143.
  script << "trap : INT QUIT TERM HUP\n"
         << (gated ? "while [ ! -e go ]; do sleep 0.01; done\n" : "") << "stty -g > stty_before\n"
         << program_line(environment) << "\n"
         << "status=$?\n"
         << "stty -g > stty_after\n"
         << "echo $status > status.tmp; mv status.tmp exit_status\n"
         // The pane stays alive, since a dead one hides the cursor, until
         // the test is gone; should the test die without cleaning up, the
         // server and the directory go with it.
         << "trap - INT QUIT TERM HUP\n"
         << "while kill -0 " << ::getpid() << " 2>/dev/null; do sleep 1; done\n"
         << "cd /; rm -rf " << shell_quote(dir_.string()) << "; tmux kill-server\n";
}

void TmuxSession::new_session(const std::string& command) {
  // The options travel in the same call as the new session. Without a configuration file the
  // user's settings have no effect, and escape-time 0 passes a lone Esc on at once instead of
  // waiting for a longer sequence.
  tmux({"-f",   "/dev/null", "new-session", "-d",          "-x", "80",  "-y", std::to_string(rows_), "-s",
        "main", "-c",        dir_.string(), command,       ";",  "set", "-g", "remain-on-exit",      "on",
        ";",    "set",       "-s",          "escape-time", "0"});
  started_ = true;
}

void TmuxSession::start_program(const std::vector<std::string>& environment) {
  wrapped_ = true;
  write_wrapper(environment, false);
  new_session("sh run.sh");
}

void TmuxSession::start_program_logged(const std::vector<std::string>& environment) {
  wrapped_ = true;
  // The gated script waits for the file "go", made only after pipe-pane is attached, so the log
  // has the program's output from its first byte.
  write_wrapper(environment, true);
  new_session("sh run.sh");
  tmux({"pipe-pane", "-o", "-t", "main:0", "cat >> " + shell_quote((dir_ / "output.log").string())});
  std::ofstream(dir_ / "go").close();
}

void TmuxSession::start_program_in_shell(const std::vector<std::string>& environment, bool logged) {
  // Here wrapped_ stays false and there is no exit_status file: wait_for_exit would run to its
  // deadline. The pid file is still written.
  new_session("env PS1='$ ' bash --norc --noprofile -i");
  if (logged) tmux({"pipe-pane", "-o", "-t", "main:0", "cat >> " + shell_quote((dir_ / "output.log").string())});
  wait_for_text("$");
  // Typed alone: a list would go on with its next command when the
  // program is stopped. No exit status is recorded this way.
  send_literal(program_line(environment));
  send_keys({"Enter"});
}

void TmuxSession::write_program_script(const std::vector<std::string>& environment) {
  std::ofstream(dir_ / "program.sh") << program_line(environment) << "\n";
}

void TmuxSession::start_shell_command(const std::string& command_line) {
  new_session("env PS1='$ ' bash --norc --noprofile -i");
  wait_for_text("$");
  send_literal(command_line);
  send_keys({"Enter"});
}

void TmuxSession::close_terminal() { tmux({"kill-server"}); }

void TmuxSession::send_keys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "main:0"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  tmux(arguments);
}

// With -l the text is typed as it stands; without it, a word such as Enter would be taken as a key
// name.
void TmuxSession::send_literal(std::string_view text) { tmux({"send-keys", "-t", "main:0", "-l", std::string(text)}); }

void TmuxSession::send_bytes(std::string_view bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", "main:0", "-H"};
  // The unsigned type matters: as a negative char, 0xC3 would print as more than two digits and be
  // cut short.
  for (unsigned char c : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", c);
    arguments.emplace_back(hex);
  }
  tmux(arguments);
}

void TmuxSession::send_bytes_one_by_one(std::string_view bytes) {
  for (char byte : bytes) send_bytes(std::string_view(&byte, 1));
}

void TmuxSession::type_in_bulk(std::string_view bytes) {
  const std::filesystem::path file = dir_ / "typed.bin";
  // The temporary stream closes at the end of this statement, so the file is complete before tmux
  // loads it.
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  tmux({"load-buffer", "-b", "typed", file.string()});
  // -r keeps LF as it is; without -p no paste marks are added.
  tmux({"paste-buffer", "-d", "-r", "-b", "typed", "-t", "main:0"});
  std::filesystem::remove(file);
}

void TmuxSession::resize(int columns, int rows) {
  tmux({"resize-window", "-t", "main:0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::clear_bell() {
  // tmux clears a window's alert flags when the window is selected again.
  if (!spare_window_) {
    tmux({"new-window", "-d", "-t", "main:9", "sleep 86400"});
    spare_window_ = true;
  }
  tmux({"select-window", "-t", "main:9"});
  tmux({"select-window", "-t", "main:0"});
}

bool TmuxSession::bell_rang() {
  // The printed value ends in a newline, which belongs to the comparison.
  return tmux({"display-message", "-p", "-t", "main:0", "#{window_bell_flag}"}) == "1\n";
}

std::string TmuxSession::capture_text() { return tmux({"capture-pane", "-p", "-t", "main:0"}); }

std::string TmuxSession::capture_normal_screen() { return tmux({"capture-pane", "-p", "-a", "-t", "main:0"}); }

// Gives exactly rows_ lines, without trailing blanks and with empty lines for missing rows, so two
// captures of the same screen compare equal. resize does not change rows_.
std::string TmuxSession::capture_rows() {
  const std::vector<StyledRow> styled = capture_styled();
  std::string rows;
  for (std::size_t i = 0; i < static_cast<std::size_t>(rows_); ++i) {
    std::string line;
    if (i < styled.size())
      for (const StyledCell& cell : styled[i]) line += cell.text;
    const std::size_t end = line.find_last_not_of(' ');
    rows += (end == std::string::npos ? std::string() : line.substr(0, end + 1)) + "\n";
  }
  return rows;
}

std::string TmuxSession::pane_format(const std::string& variable) {
  std::string value = tmux({"display-message", "-p", "-t", "main:0", "#{" + variable + "}"});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::pair<int, int> TmuxSession::cursor() {
  std::istringstream place(tmux({"display-message", "-p", "-t", "main:0", "#{cursor_y} #{cursor_x}"}));
  int row = -1, column = -1;
  place >> row >> column;
  // tmux counts from 0, the tests from 1: "4 13" becomes row 5, column 14. When nothing could be
  // read the result is 0, 0, which is no place on the screen.
  return {row + 1, column + 1};
}

std::vector<StyledRow> TmuxSession::capture_styled() {
  // -e keeps the colours and -N the trailing spaces, so coloured blanks at the end of a row have
  // cells too.
  return parse_styled_capture(tmux({"capture-pane", "-p", "-e", "-N", "-t", "main:0"}));
}

// Rows count from 1. A blank row and one beyond the capture both give empty text.
std::string TmuxSession::row_text(int row) {
  std::istringstream lines(capture_text());
  std::string line;
  for (int i = 1; std::getline(lines, line); ++i)
    if (i == row) return line.substr(0, line.find_last_not_of(' ') + 1);
  return {};
}

bool TmuxSession::wait_until(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    // The condition is tried before the clock is looked at, so it runs at least once, even with a
    // deadline of zero.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(20ms);
  }
}

bool TmuxSession::wait_for_text(std::string_view text, std::chrono::seconds deadline) {
  // The text must lie within one row, since the capture has a newline after each.
  return wait_until([&] { return capture_text().find(text) != std::string::npos; }, deadline);
}

bool TmuxSession::wait_for_wrapper_end(std::chrono::seconds deadline) {
  // The wrapper writes the status last, after the modes.
  return wait_until([&] { return std::filesystem::exists(dir_ / "exit_status"); }, deadline);
}

bool TmuxSession::wait_for_screen_given_back(std::chrono::seconds deadline) {
  return wait_until([&] { return pane_format("alternate_on") == "0" && pane_format("cursor_flag") == "1"; }, deadline);
}

void TmuxSession::continue_with_fg() {
  send_literal("fg");
  send_keys({"Enter"});
}

std::optional<int> TmuxSession::wait_for_exit(std::chrono::seconds deadline) {
  // The file appears by a rename, so once it exists its number is complete. No value means the
  // program did not end in time, which a test can tell from any status.
  if (!wait_until([&] { return std::filesystem::exists(dir_ / "exit_status"); }, deadline)) return std::nullopt;
  return std::atoi(file_text("exit_status").c_str());
}

std::optional<pid_t> TmuxSession::program_pid(std::chrono::seconds deadline) {
  if (!wait_until([&] { return std::filesystem::exists(dir_ / "pid"); }, deadline)) return std::nullopt;
  // The id is written just before exec, so for a moment it still belongs to the starting shell.
  return static_cast<pid_t>(std::atoi(file_text("pid").c_str()));
}

bool waits_for_key(pid_t pid) { return unread_input(pid) == 0 && current_wait(pid) == Wait::kUntimed; }

bool TmuxSession::wait_for_key_read(std::chrono::seconds deadline) {
  const std::optional<pid_t> pid = program_pid(deadline);
  if (!pid) return false;
  // The deadline counts afresh here: with 5 seconds, the pid file and the key wait together may
  // take 10.
  return wait_until([&] { return waits_for_key(*pid); }, deadline);
}

bool TmuxSession::wait_for_timed_wait(std::chrono::seconds deadline) {
  const std::optional<pid_t> pid = program_pid(deadline);
  if (!pid) return false;
  return wait_until([&] { return unread_input(*pid) == 0 && current_wait(*pid) == Wait::kTimed; }, deadline);
}

// A file that does not exist reads as empty text, which the callers' atoi turns into 0.
std::string TmuxSession::file_text(const std::string& name) const {
  std::ifstream file(dir_ / name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace varnethil::e2e
