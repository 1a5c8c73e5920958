// The terminal backend's clock: monotonic milliseconds from the start, waits
// that signals end early, and the local date.
#include <ctime>

#include "platform/terminal/terminal_backend_impl.h"
#include "platform/terminal/terminal_signals.h"

namespace varnethil {

std::int32_t TerminalBackend::Impl::now_ms() const {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ms =
      (static_cast<long long>(now.tv_sec) - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000;
  return static_cast<std::int32_t>(ms);
}

std::int32_t TerminalBackend::clock_ms() { return impl_->now_ms(); }

void TerminalBackend::sleep_until_ms(std::int32_t deadline_ms) {
  impl_->service();
  const terminal_signals::FlagSignalsHeld held;
  if (impl_->service_due()) return;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const long long left_ns = (static_cast<long long>(impl_->started.tv_sec) - now.tv_sec) * 1000000000LL +
                            (impl_->started.tv_nsec - now.tv_nsec) + static_cast<long long>(deadline_ms) * 1000000LL;
  if (left_ns <= 0) return;
  const timespec left{static_cast<time_t>(left_ns / 1000000000LL), static_cast<long>(left_ns % 1000000000LL)};
  // A signal ends the sleep early; the caller checks the clock again.
  held.wait(nullptr, 0, &left);
}

CalendarDate TerminalBackend::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace varnethil
