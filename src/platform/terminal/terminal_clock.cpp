/*
 * Measures time from one start reading and turns deadlines on that scale into relative waits. A
 * wait services the session first and may return before its deadline.
 */
#include "platform/terminal/terminal_clock.h"

#include <ctime>

#include "platform/terminal/terminal_session.h"
#include "platform/terminal/terminal_signals.h"

namespace varnethil {

TerminalClock::TerminalClock(TerminalSession& session) : session_(session) {
  ::clock_gettime(CLOCK_MONOTONIC, &started_);
}

std::int32_t TerminalClock::clock_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The nanosecond part may be negative: from 5.9 s to 7.1 s gives 2000 - 800 = 1200.
  const long long ms =
      (static_cast<long long>(now.tv_sec) - started_.tv_sec) * 1000 + (now.tv_nsec - started_.tv_nsec) / 1000000;
  return static_cast<std::int32_t>(ms);
}

void TerminalClock::sleep_until_ms(std::int32_t deadline_ms) {
  session_.service();
  const terminal_signals::ResizeAndSuspendHeld held;
  // A signal landing between service() and the hold would otherwise be slept through; returning
  // lets the next call service it.
  if (session_.service_due()) return;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const long long left_ns = (static_cast<long long>(started_.tv_sec) - now.tv_sec) * 1000000000LL +
                            (started_.tv_nsec - now.tv_nsec) + static_cast<long long>(deadline_ms) * 1000000LL;
  if (left_ns <= 0) return;
  const timespec left{static_cast<time_t>(left_ns / 1000000000LL), static_cast<long>(left_ns % 1000000000LL)};
  // A signal ends the sleep early; the caller checks the clock again.
  held.wait(nullptr, 0, &left);
}

CalendarDate TerminalClock::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace varnethil
