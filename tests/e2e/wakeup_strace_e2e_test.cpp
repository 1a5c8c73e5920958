// A resize that comes after the program last looked for one, but before it
// starts to wait for a key, is acted on at once rather than left until the
// next key. strace holds every poll(2) at its return, which opens that gap
// wide: the key check just before the wait is one, and the resize is sent
// while it is held.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

// How long strace holds each poll at its return.
constexpr std::chrono::milliseconds kHeldFor{2000};

class Wakeup : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    ASSERT_EQ(std::system("strace -V >/dev/null 2>&1"), 0) << "strace is not installed (scripts/packages.txt lists it)";
  }
};

TEST_F(Wakeup, ResizeJustBeforeTheWaitIsNotLeftForTheNextKey) {
  const std::string held_for_us = std::to_string(std::chrono::microseconds(kHeldFor).count());
  session.set_program_launcher(
      {"strace", "-o", "strace.log", "-e", "trace=poll", "-e", "inject=poll:delay_exit=" + held_for_us});
  ASSERT_NO_FATAL_FAILURE(start());

  // The menu is drawn just before the key check, so the check is being
  // held now: the program takes the signal once it returns, just before it
  // waits for a key.
  session.resize(79, 25);
  ASSERT_TRUE(session.wait_for_text("need 80x24, have 79x25")) << session.capture_text();
  session.resize(80, 25);
  ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
}

}  // namespace
}  // namespace varnethil::e2e
