#pragma once
// The terminal backend's clock: monotonic milliseconds from the start, waits
// that a suspend or resize ends early (and that are serviced first), and the
// local date.

#include <time.h>

#include "platform/clock.h"

namespace varnethil {

class TerminalSession;

class TerminalClock : public Clock {
 public:
  explicit TerminalClock(TerminalSession& session);

  std::int32_t clock_ms() override;
  void sleep_until_ms(std::int32_t deadline_ms) override;
  CalendarDate today() override;

 private:
  TerminalSession& session_;
  timespec started_{};
};

}  // namespace varnethil
