#include "platform/terminal/terminal_backend.h"

#include <unistd.h>

#include <clocale>

#include "platform/sound/tone_output_chooser.h"

namespace varnethil {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

bool on_controlling_terminal(int fd) {
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

}  // namespace

TerminalBackend::TerminalBackend(TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)),
      output_(capabilities_, kOutputFd),
      // The one place the tone output is chosen: once, at start, the best
      // the user has (a pitched console bell, a sound server, or the plain
      // bell).
      tones_(choose_tone_output(capabilities_.sound, output_)),
      session_(capabilities_, output_, *tones_, kInputFd, kOutputFd),
      clock_(session_),
      input_(capabilities_, kInputFd, session_, output_, clock_) {}

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& problem, const TerminalEnvironment* environment) {
  std::setlocale(LC_ALL, "");
  // Numbers are read and shown the same way in every locale.
  std::setlocale(LC_NUMERIC, "C");
  if (!::isatty(kInputFd)) {
    problem = "standard input is not a terminal";
    return nullptr;
  }
  if (!::isatty(kOutputFd)) {
    problem = "standard output is not a terminal";
    return nullptr;
  }
  // On a terminal it does not control (setsid, su -c without --pty), the
  // program gets no Ctrl-C, Ctrl-Z or resize from it and would fight the
  // terminal's own session for the keys; drawn on one (> /dev/pts/N), it
  // would leave another user's terminal without echo.
  if (!on_controlling_terminal(kInputFd) || !on_controlling_terminal(kOutputFd)) {
    problem = "the terminal is not this process's controlling terminal";
    return nullptr;
  }
  TerminalCapabilities capabilities;
  const TerminalEnvironment found =
      environment != nullptr ? *environment : TerminalEnvironment::from_process(kOutputFd);
  if (!read_terminal_capabilities(found, kOutputFd, capabilities, problem)) return nullptr;
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(capabilities)));
}

TerminalBackend::~TerminalBackend() { session_.end(); }

}  // namespace varnethil
