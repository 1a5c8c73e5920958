// The terminal backend's input: bytes read from the tty as they wait,
// decoded into keys, and the waits for more.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/terminal/terminal_backend_impl.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/unsaved_keeper.h"
#include "platform/write_all.h"

namespace varnethil {

void TerminalBackend::Impl::pump(bool discarding) {
  for (;;) {
    // Input beyond this many keys ahead stays in the terminal until these
    // are read: a flood of typed-ahead keys costs no memory.
    if (decoder.keys_ready() >= kMostKeysAhead) break;
    pollfd input{kInputFd, POLLIN, 0};
    const int ready = ::poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::uint8_t bytes[4096];
    const ssize_t got = ::read(kInputFd, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) input_lost();
    decoder.feed(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(got)), now_ms());
    if (discarding) decoder.drop_decoded();
  }
  decoder.advance(now_ms());
  // Acted on as it is read, also among keys about to be discarded.
  if (decoder.take_redraw_request()) repaint();
  if (discarding) decoder.drop_decoded();
  if (too_small) decoder.clear();
}

void TerminalBackend::Impl::wait_for_input() {
  int timeout = -1;
  if (const auto deadline = decoder.deadline_ms()) {
    const std::int32_t left = *deadline - now_ms();
    timeout = left > 0 ? left : 0;
  }
  const terminal_signals::FlagSignalsHeld held;
  if (service_due()) return;
  pollfd input{kInputFd, POLLIN, 0};
  const timespec limit{timeout / 1000, (timeout % 1000) * 1000000L};
  held.wait(&input, 1, timeout < 0 ? nullptr : &limit);
}

void TerminalBackend::Impl::input_lost() {
  // The terminal has gone (hung up): end as a hang-up does, in the same
  // order, also where SIGHUP is ignored (nohup, a shell's trap) and so
  // would keep nothing. Signals from outside wait until then.
  {
    const terminal_signals::OutsideSignalsHeld held;
    const std::string_view line = unsaved_keeper::keep();
    give_back();
    (void)write_all(STDERR_FILENO, line);
  }
  ::raise(SIGHUP);
  std::_Exit(129);
}

Key TerminalBackend::read_key() {
  for (;;) {
    impl_->service();
    impl_->pump();
    if (impl_->decoder.has_key()) return impl_->decoder.take_key();
    impl_->wait_for_input();
  }
}

bool TerminalBackend::key_waiting() {
  impl_->service();
  impl_->pump();
  // A key still being told apart (a lone Esc, or the start of a sequence)
  // has been delivered too: it waits, and reading it takes at most the
  // escape delay. So an Esc typed ahead is discarded like any other key; so
  // is a paste still arriving, within its time limit.
  return impl_->decoder.key_pending();
}

void TerminalBackend::discard_waiting_keys() {
  for (;;) {
    impl_->service();
    impl_->pump(true);
    if (!impl_->decoder.key_pending()) return;
    // A key still being told apart: dropped once its delay decides it.
    impl_->wait_for_input();
  }
}

}  // namespace varnethil
