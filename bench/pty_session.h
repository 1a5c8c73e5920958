#pragma once
// One program running in a pseudo-terminal of a fixed size, its output fed
// to a TerminalScreen as it arrives, every byte counted and time-stamped.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "terminal_screen.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to);

struct Settle {
  bool settled = false;     // output came, the screen was ready, then the quiet interval passed
  std::size_t bytes = 0;    // output since the starting point
  double last_byte_ms = 0;  // from the starting point to the last byte before the quiet
  bool exited = false;
  std::string output;  // the bytes themselves
};

class PtySession {
 public:
  // Starts argv[0] (a path) in directory cwd with TERM set to term.
  PtySession(const std::vector<std::string>& argv, const std::string& cwd, int rows, int columns,
             const std::string& term);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  TerminalScreen& screen() { return screen_; }
  Snapshot snapshot() const { return screen_.snapshot(); }
  std::size_t total_bytes() const { return total_bytes_; }

  // Writes key bytes to the terminal; gives the moment they were written.
  Clock::time_point send(const std::string& bytes);
  // Writes more bytes than the terminal holds, reading the program's output
  // meanwhile so that neither side waits on the other.
  void send_reading(const std::string& bytes);

  // Reads output until `ready` holds and no byte has come for quiet_ms, or
  // until timeout_ms after `since` have passed, or the program ends.
  Settle settle(Clock::time_point since, double quiet_ms, double timeout_ms,
                const std::function<bool(const TerminalScreen&)>& ready = nullptr);

  // Reads whatever comes for this long.
  std::size_t pump_for(double ms);

  // Waits for the program to end; false on timeout.
  bool wait_exit(double timeout_ms);
  bool exited() const { return exited_; }
  int exit_status() const { return exit_status_; }  // or 128 + signal
  const rusage& usage() const { return usage_; }    // valid once exited

 private:
  // One poll and read; false when nothing came before the deadline.
  bool read_once(Clock::time_point deadline);
  void reap(bool block);

  pid_t pid_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  TerminalScreen screen_;
  std::size_t total_bytes_ = 0;
  std::string capture_;
  Clock::time_point last_byte_;
  bool eof_ = false;
  bool exited_ = false;
  int exit_status_ = -1;
  rusage usage_{};
};

}  // namespace bench
