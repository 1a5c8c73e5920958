// Every signal whose default action ends the process, sent to the program at
// the menu: it gives the terminal back (main screen, cursor shown, the modes
// it found) and ends by that same signal. One its parent set to be ignored
// stays ignored.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"};

struct SignalCase {
  const char* name;
  int signal_number;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class SignalList : public EditingCase, public ::testing::WithParamInterface<SignalCase> {
 protected:
  SignalList() { environment = kEnvironment; }
};

TEST_P(SignalList, EndsByTheSignalWithTheTerminalGivenBack) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(end_by_signal(GetParam().signal_number));
  EXPECT_FALSE(session.file_text("stty_before").empty());
  EXPECT_EQ(session.file_text("stty_after"), session.file_text("stty_before"));
  EXPECT_TRUE(session.wait_for_screen_given_back()) << "alternate screen " << session.pane_format("alternate_on")
                                                    << ", cursor shown " << session.pane_format("cursor_flag");
}

// The process's real-time range as the C library gives it (it keeps the
// first few for itself); the program sees the same.
const SignalCase kRealTimeFirst{"RtMin", SIGRTMIN};
const SignalCase kRealTimeNext{"RtMinPlus1", SIGRTMIN + 1};
const SignalCase kRealTimeLast{"RtMax", SIGRTMAX};

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalList,
    ::testing::Values(SignalCase{"Usr1", SIGUSR1}, SignalCase{"Usr2", SIGUSR2}, SignalCase{"Alrm", SIGALRM},
                      SignalCase{"Pipe", SIGPIPE}, SignalCase{"Vtalrm", SIGVTALRM}, SignalCase{"Prof", SIGPROF},
                      SignalCase{"Xcpu", SIGXCPU}, SignalCase{"Xfsz", SIGXFSZ}, SignalCase{"Io", SIGIO},
                      SignalCase{"Pwr", SIGPWR}, SignalCase{"Stkflt", SIGSTKFLT}, SignalCase{"Sys", SIGSYS},
                      SignalCase{"Trap", SIGTRAP}, SignalCase{"Segv", SIGSEGV}, SignalCase{"Bus", SIGBUS},
                      SignalCase{"Fpe", SIGFPE}, SignalCase{"Ill", SIGILL}, SignalCase{"Abrt", SIGABRT}, kRealTimeFirst,
                      kRealTimeNext, kRealTimeLast),
    [](const auto& info) { return std::string(info.param.name); });

// Ignored by the shell that starts it (as nohup does): the signal changes
// nothing, and the program goes on to quit normally.
class IgnoredSignal : public SignalList {};

TEST_P(IgnoredSignal, StaysIgnored) {
  ASSERT_NO_FATAL_FAILURE(start("trap \"\" " + std::to_string(GetParam().signal_number)));
  ASSERT_NO_FATAL_FAILURE(send_signal(GetParam().signal_number));
  ASSERT_TRUE(quit_unchanged());
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, IgnoredSignal,
                         ::testing::Values(SignalCase{"Hup", SIGHUP}, SignalCase{"Usr1", SIGUSR1},
                                           SignalCase{"Pipe", SIGPIPE}, kRealTimeFirst),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
