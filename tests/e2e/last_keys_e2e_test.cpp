// Keys typed while the final save runs belong to the program: once it ends,
// the shell it was started from reads none of them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "e2e/editing_case.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

class LastKeys : public EditingCase {};

TEST_F(LastKeys, KeysTypedDuringTheLastSaveNeverReachTheShell) {
  write_fixture();
  // The tones still take their time without sound: the keys land there.
  session.start_program_in_shell({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
  ASSERT_TRUE(change_food() && quit_to_question());
  session.send_keys({"Enter"});
  // Into the alert tone: past the read of Enter, which drops keys already
  // waiting.
  ASSERT_TRUE(session.wait_for_timed_wait());
  session.send_literal("touch leaked");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_screen_given_back()) << session.capture_text();
  // Known to be read: the shell runs this one, typed after the program.
  session.send_literal("touch after");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] { return fs::exists(session.dir() / "after"); })) << session.capture_text();
  EXPECT_FALSE(fs::exists(session.dir() / "leaked")) << session.capture_text();
}

TEST_F(LastKeys, KeysTypedDuringALoadThatFailsNeverReachTheShell) {
  // No party file: the load fails after its alert tone.
  session.start_program_in_shell({"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none"});
  ASSERT_TRUE(session.wait_for_timed_wait());
  session.send_literal("touch leaked");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] {
    return session.capture_text().find("Cannot open saved game file.") != std::string::npos;
  })) << session.capture_text();
  session.send_literal("touch after");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] { return fs::exists(session.dir() / "after"); })) << session.capture_text();
  EXPECT_FALSE(fs::exists(session.dir() / "leaked")) << session.capture_text();
}

}  // namespace
}  // namespace varnethil::e2e
