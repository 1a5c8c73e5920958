// The window title as a user of Debian's xterm sees it: its window's name
// read back from the X display while the program edits, and the user's own
// name there again once it has ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "e2e/xterm_under_xvfb.h"

namespace varnethil::e2e {
namespace {

class XtermTitle : public XtermDisplay {
 protected:
  void SetUp() override {
    // xterm stays open after the program, showing the name it then has.
    ASSERT_NO_FATAL_FAILURE(start_xterm("-T 'user title'", "touch ended; exec sleep 600"));
  }

  std::string window_name() const {
    std::string name = x_output("xdotool search --class xterm getwindowname");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
  bool name_becomes(const std::string& wanted) const {
    return wait_for([&] { return window_name() == wanted; });
  }
};

TEST_F(XtermTitle, NamesTheFileWhileEditingAndGivesTheUsersNameBack) {
  ASSERT_TRUE(name_becomes("varnethil: party.sav")) << window_name();
  // A count changed on the armour screen; back at the menu the name says so.
  // Each key once the one before is taken: keys typed ahead are dropped.
  const auto type = [&](std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      ASSERT_TRUE(wait_for_key_read());
      ASSERT_NO_FATAL_FAILURE(press(key));
    }
  };
  // A count changed on the armour screen: the name says so at once.
  ASSERT_NO_FATAL_FAILURE(type({"Down", "Return", "7", "Return"}));
  EXPECT_TRUE(name_becomes("varnethil: party.sav (changed)")) << window_name();
  // Quit & Save, without saving.
  ASSERT_NO_FATAL_FAILURE(type({"Escape", "End", "Return", "n", "Return"}));
  ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(dir_ / "ended"); })) << window_name();
  EXPECT_TRUE(name_becomes("user title")) << window_name();
}

}  // namespace
}  // namespace varnethil::e2e
