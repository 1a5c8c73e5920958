#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

TEST(MainMenu, DownMovesHighlightAndTypedAheadKeysAreDiscarded) {
  TestApp t;
  t.backend.press(keys::down).press_ahead(keys::down).press_ahead(keys::down);
  t.run_until_script_ends([&] { main_menu(t.app); });
  // Only one Down acted: "Edit Armour" highlighted, "Edit Player Stats" not.
  EXPECT_EQ(t.text(8, 35, 11), "Edit Armour");
  EXPECT_TRUE(t.colours(8, 35, 11, 14, 6));
  EXPECT_TRUE(t.colours(7, 32, 17, 14, 1));
  EXPECT_TRUE(t.colours(9, 34, 12, 14, 1));
  EXPECT_TRUE(t.backend.tones().empty());
}

}  // namespace
}  // namespace varnethil
