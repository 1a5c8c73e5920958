// Keys typed ahead of the program are discarded in bulk: what is waiting is
// read in large pieces and dropped with no system call per key. strace
// counts the program's polls and reads while a flood of keys reaches the
// menu, which reads one key and discards the rest.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

constexpr std::size_t kTypedBytes = 16 * 1024;
// Far fewer calls than keys: at most one per this many bytes typed.
constexpr std::size_t kBytesPerCall = 64;

class TypedAhead : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    ASSERT_EQ(std::system("strace -V >/dev/null 2>&1"), 0) << "strace is not installed (scripts/packages.txt lists it)";
  }

  // The calls strace -c counted for the traced system calls.
  long counted_calls() const {
    std::istringstream summary(session.file_text("strace.log"));
    long calls = 0;
    for (std::string line; std::getline(summary, line);) {
      std::istringstream words(line);
      std::string percent, seconds, per_call, count;
      // "% time seconds usecs/call calls errors syscall", the errors column
      // blank when there were none; the header and rules are no numbers.
      if (!(words >> percent >> seconds >> per_call >> count)) continue;
      if (line.find("total") != std::string::npos) continue;
      char* end = nullptr;
      const long n = std::strtol(count.c_str(), &end, 10);
      if (end != count.c_str() && *end == '\0') calls += n;
    }
    return calls;
  }
};

TEST_F(TypedAhead, AFloodOfKeysIsDiscardedWithoutASystemCallPerKey) {
  session.set_program_launcher({"strace", "-f", "-c", "-o", "strace.log", "-e", "trace=poll,ppoll,read,pselect6"});
  ASSERT_NO_FATAL_FAILURE(start());

  session.type_in_bulk(std::string(kTypedBytes, 'x'));
  // Once the flood has been read, a Down moves the highlight; one that comes
  // among the last of it is discarded with it, so Down is sent until one is
  // acted on.
  ASSERT_TRUE(session.wait_until([&] {
    session.send_keys({"Down"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return !menu_highlight_on(0);
  })) << session.capture_text();
  ASSERT_TRUE(quit_unchanged());
  ASSERT_EQ(session.wait_for_exit(), 0);
  ASSERT_TRUE(session.wait_for_wrapper_end());

  const long calls = counted_calls();
  EXPECT_GT(calls, 0) << session.file_text("strace.log");
  EXPECT_LE(static_cast<std::size_t>(calls), kTypedBytes / kBytesPerCall) << session.file_text("strace.log");
}

}  // namespace
}  // namespace varnethil::e2e
