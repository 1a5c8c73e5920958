// The keeper of unsaved edits held up or killed at its flush, through
// strace: a kill leaves nothing under a kept name, and keys typed into the
// user's shell while a slow keep runs belong to the program, never run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <filesystem>
#include <string>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "e2e/traced_process.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

class KeeperTraced : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    ASSERT_EQ(std::system("strace -V >/dev/null 2>&1"), 0) << "strace is not installed (scripts/packages.txt lists it)";
    environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none", "HOME=/nonexistent"};
  }

  // The traced program, once strace has started it.
  pid_t program() {
    const std::optional<pid_t> strace_pid = session.program_pid();
    EXPECT_TRUE(strace_pid);
    std::optional<pid_t> child;
    EXPECT_TRUE(session.wait_until([&] { return (child = traced_program(*strace_pid)).has_value(); }));
    return child.value_or(-1);
  }

  // Names beside the party that a keep may have made, hidden ones too.
  std::set<std::string> kept_names() const {
    std::set<std::string> found;
    for (const std::string& name : names_in(session.dir()))
      if (name.starts_with("party.sav.save") || name.starts_with(".party.sav")) found.insert(name);
    return found;
  }
};

TEST_F(KeeperTraced, KillDuringTheKeepLeavesNoKeptName) {
  session.set_program_launcher(
      {"strace", "-o", "strace.log", "-e", "trace=fsync", "-e", "inject=fsync:signal=KILL:when=1"});
  ASSERT_NO_FATAL_FAILURE(start());
  const pid_t traced = program();
  ASSERT_GT(traced, 0);
  ASSERT_TRUE(change_food());
  ASSERT_EQ(::kill(traced, SIGTERM), 0);
  ASSERT_TRUE(exited_with(128 + SIGKILL));
  EXPECT_NE(session.file_text("strace.log").find("killed by SIGKILL"), std::string::npos)
      << session.file_text("strace.log");
  EXPECT_EQ(kept_names(), std::set<std::string>{});
}

TEST_F(KeeperTraced, KeysTypedDuringASlowKeepNeverReachTheShell) {
  session.set_program_launcher(
      {"strace", "-o", "strace.log", "-e", "trace=fsync", "-e", "inject=fsync:delay_enter=1500000:when=1"});
  write_fixture();
  session.start_program_in_shell(environment);
  ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
  const pid_t traced = program();
  ASSERT_GT(traced, 0);
  ASSERT_TRUE(change_food());
  ASSERT_EQ(::kill(traced, SIGTERM), 0);
  ASSERT_TRUE(session.wait_until([&] { return current_syscall(traced) == SYS_fsync; })) << "never reached fsync";
  session.send_literal("touch leaked");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_screen_given_back(20s)) << session.capture_text();
  // Known to be read: the shell runs this one, typed after the program.
  session.send_literal("touch after");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] { return fs::exists(session.dir() / "after"); })) << session.capture_text();
  EXPECT_FALSE(fs::exists(session.dir() / "leaked")) << session.capture_text();
  EXPECT_TRUE(fs::exists(session.dir() / "party.sav.save"));
}

}  // namespace
}  // namespace varnethil::e2e
