// Sizes no real screen has, as the terminal reports them (set with stty on
// the pane's terminal): at start and on a resize, the program goes on, and
// once the terminal is 80x25 again it shows the menu and quits normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=bell"};

struct SizeCase {
  const char* name;
  int rows, columns;
  bool at_start;  // else on a resize at the menu
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class OddSize : public EditingCase, public ::testing::WithParamInterface<SizeCase> {
 protected:
  OddSize() { environment = kEnvironment; }
  // Sets the size the pane's terminal reports; the program hears of it by
  // SIGWINCH, as from any resize.
  void set_size(int rows, int columns) {
    const std::string command = "stty rows " + std::to_string(rows) + " cols " + std::to_string(columns) + " -F " +
                                session.pane_format("pane_tty");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
};

TEST_P(OddSize, ProgramGoesOnAndComesBackAtTheRightSize) {
  const SizeCase& c = GetParam();
  if (c.at_start) {
    write_fixture();
    session.set_program_setup("stty rows " + std::to_string(c.rows) + " cols " + std::to_string(c.columns));
    session.start_program(environment);
    ASSERT_TRUE(session.wait_until([&] { return session.alternate_screen_on(); })) << session.capture_text();
  } else {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(set_size(c.rows, c.columns));
  }
  // Still running a moment later, at that size.
  const auto ended = session.wait_for_exit(1s);
  ASSERT_FALSE(ended.has_value()) << "exit status " << *ended;

  ASSERT_NO_FATAL_FAILURE(set_size(25, 80));
  ASSERT_TRUE(session.wait_until([&] { return menu_shown(); })) << session.capture_text();
  ASSERT_TRUE(quit_unchanged());
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddSize,
                         ::testing::Values(SizeCase{"OneRowFortyThousandColumnsAtStart", 1, 40000, true},
                                           SizeCase{"FortyThousandRowsOneColumnAtStart", 40000, 1, true},
                                           SizeCase{"LargestBothAtStart", 65535, 65535, true},
                                           SizeCase{"ShortJustPastLimitAtStart", 25, 32768, true},
                                           SizeCase{"NothingAtStart", 0, 0, true},
                                           SizeCase{"OneRowFortyThousandColumnsOnResize", 1, 40000, false},
                                           SizeCase{"FortyThousandRowsOneColumnOnResize", 40000, 1, false},
                                           SizeCase{"LargestBothOnResize", 65535, 65535, false},
                                           SizeCase{"JustPastLimitOnResize", 32768, 80, false},
                                           SizeCase{"NothingOnResize", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
