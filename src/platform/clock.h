#pragma once
// Time as the program sees it: a millisecond clock, waits on it, the date.

#include <cstdint>

namespace varnethil {

struct CalendarDate {
  int year = 2000;  // full year
  int month = 1;    // 1-12
  int day = 1;      // 1-31
};

class Clock {
 public:
  virtual ~Clock() = default;

  // Milliseconds since the program started; never decreases.
  virtual std::int32_t clock_ms() = 0;
  // Blocks (without spinning) until clock_ms() reaches the deadline or a
  // little earlier; callers check the clock again.
  virtual void sleep_until_ms(std::int32_t deadline_ms) = 0;
  virtual CalendarDate today() = 0;
};

}  // namespace varnethil
