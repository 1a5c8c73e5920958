#include "platform/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_signals.h"

namespace varnethil {

TerminalInput::TerminalInput(const TerminalCapabilities& capabilities, int fd, TerminalSession& session,
                             TerminalOutput& output, TerminalClock& clock)
    : fd_(fd), session_(session), output_(output), clock_(clock), decoder_(capabilities.escape_delay_ms) {
  for (const auto& [sequence, key] : capabilities.keys) decoder_.define(sequence, key);
}

void TerminalInput::pump(bool discarding) {
  for (;;) {
    // Input beyond this many keys ahead stays in the terminal until these
    // are read: a flood of typed-ahead keys costs no memory.
    if (decoder_.keys_ready() >= kMostKeysAhead) break;
    pollfd input{fd_, POLLIN, 0};
    const int ready = ::poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::uint8_t bytes[4096];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) session_.input_lost();
    decoder_.feed(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(got)), clock_.clock_ms());
    if (discarding) decoder_.drop_decoded();
  }
  decoder_.advance(clock_.clock_ms());
  // Acted on as it is read, also among keys about to be discarded.
  if (decoder_.take_redraw_request()) output_.repaint();
  if (discarding) decoder_.drop_decoded();
  if (output_.too_small()) decoder_.clear();
}

void TerminalInput::wait_for_input() {
  int timeout = -1;
  if (const auto deadline = decoder_.deadline_ms()) {
    const std::int32_t left = *deadline - clock_.clock_ms();
    timeout = left > 0 ? left : 0;
  }
  const terminal_signals::ResizeAndSuspendHeld held;
  if (session_.service_due()) return;
  pollfd input{fd_, POLLIN, 0};
  const timespec limit{timeout / 1000, (timeout % 1000) * 1000000L};
  held.wait(&input, 1, timeout < 0 ? nullptr : &limit);
}

Key TerminalInput::read_key() {
  for (;;) {
    session_.service();
    pump();
    if (decoder_.has_key()) return decoder_.take_key();
    wait_for_input();
  }
}

bool TerminalInput::key_waiting() {
  session_.service();
  pump();
  // A key still being told apart (a lone Esc, or the start of a sequence)
  // has been delivered too: it waits, and reading it takes at most the
  // escape delay. So an Esc typed ahead is discarded like any other key; so
  // is a paste still arriving, within its time limit.
  return decoder_.key_pending();
}

void TerminalInput::discard_waiting_keys() {
  for (;;) {
    session_.service();
    pump(true);
    if (!decoder_.key_pending()) return;
    // A key still being told apart: dropped once its delay decides it.
    wait_for_input();
  }
}

}  // namespace varnethil
