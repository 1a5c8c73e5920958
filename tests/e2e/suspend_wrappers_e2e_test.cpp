// Ctrl-Z and fg when the program runs under a wrapper that does not exec it
// (bash -c, sh -c, timeout --foreground): the wrapper stops at once and its
// shell takes the terminal while the program is still giving it back. Each
// case stops and continues the program several times, since whether the
// shell or the program is first is a race; each time the program must stop,
// give the terminal back, and after fg draw its screen again and go on.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"};
constexpr int kRounds = 5;

struct WrapperCase {
  const char* name;
  const char* command;  // typed at the shell; runs program.sh
  bool reports_status;  // prints exit=N when the program has ended
};
void PrintTo(const WrapperCase& c, std::ostream* out) { *out << c.name; }

// From /proc: the state letter (T when stopped), and whether the process's
// group is its terminal's foreground group. '?' and false once it is gone.
struct ProcessView {
  char state = '?';
  bool in_foreground = false;
};
ProcessView view_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream fields(line.substr(close + 2));
  ProcessView view;
  long parent = 0, group = 0, session = 0, tty = 0, foreground_group = 0;
  fields >> view.state >> parent >> group >> session >> tty >> foreground_group;
  view.in_foreground = fields && group == foreground_group;
  return view;
}

class SuspendUnderWrapper : public EditingCase, public ::testing::WithParamInterface<WrapperCase> {
 protected:
  SuspendUnderWrapper() { environment = kEnvironment; }
};

TEST_P(SuspendUnderWrapper, EveryCtrlZStopsAndEveryFgRedrawsAndGoesOn) {
  write_fixture();
  session.write_program_script(environment);
  session.start_shell_command(GetParam().command);
  ASSERT_TRUE(session.wait_until([&] { return menu_shown(); })) << session.capture_text();
  const auto pid = session.program_pid();
  ASSERT_TRUE(pid.has_value());
  const std::string before = session.capture_rows();

  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    session.send_keys({"C-z"});
    // The program itself stopped and the shell has the terminal. (Its
    // "Stopped" may be lost: the wrapper stops first, and the shell writes
    // while the program is still leaving the alternate screen.)
    ASSERT_TRUE(session.wait_until([&] {
      const ProcessView view = view_of(*pid);
      return view.state == 'T' && !view.in_foreground;
    })) << session.capture_text()
        << "program state " << view_of(*pid).state;
    EXPECT_TRUE(session.wait_for_screen_given_back());
    session.continue_with_fg();
    ASSERT_TRUE(session.wait_until([&] { return session.capture_rows() == before; }))
        << "after fg:\n"
        << session.capture_text() << "program state " << view_of(*pid).state;
    EXPECT_NE(view_of(*pid).state, 'T');
    EXPECT_TRUE(view_of(*pid).in_foreground);
  }

  // Still taking keys.
  ASSERT_TRUE(quit_unchanged());
  if (GetParam().reports_status) {
    EXPECT_TRUE(session.wait_for_text("exit=0")) << session.capture_text();
  }
  EXPECT_TRUE(session.wait_until([&] { return view_of(*pid).state == '?'; })) << view_of(*pid).state;
}

INSTANTIATE_TEST_SUITE_P(Wrappers, SuspendUnderWrapper,
                         ::testing::Values(WrapperCase{"BashList", "bash -c 'sh program.sh; echo exit=$?'", true},
                                           WrapperCase{"TimeoutForeground", "timeout --foreground 1000 sh program.sh",
                                                       false},
                                           WrapperCase{"ShList", "sh -c 'sh program.sh; echo exit=$?'", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
