// Start-up: the party file first, then the video configuration, then the
// 80x25 colour text mode and the menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/program_end.h"
#include "menu/main_menu.h"
#include "support/scratch_directory.h"
#include "support/test_app.h"
#include "support/tone_names.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::TestApp;

// Runs run_program() from its first step and checks what it has done by the time it waits for a
// key at the menu, or by the time it ends for want of a file. The headless backend records tones,
// mode changes and the title, so the tests can tell what was touched and what was not. The party
// file is written to the scratch directory before the run.
class StartUp : public testing::ScratchDirectoryTest {};

TEST_F(StartUp, LoadsThenRecordsTheModeFoundThenSelectsColourTextAndShowsTheMenu) {
  const testing::Bytes file = make_party_file({});
  write_file("party.sav", file);
  TestApp t;
  // A mode unlike the one the program selects: were it recorded after the switch,
  // saved_video_config would hold 25 rows and not 43.
  t.backend.set_video_config(VideoConfig{7, 43});
  t.run_until_script_ends([&] { run_program(t.app); });

  EXPECT_EQ(testing::tone_names(t.backend), (std::vector<std::string>{"alert", "done"}));
  EXPECT_TRUE(std::equal(file.begin(), file.end(), t.party.image.data()));
  EXPECT_EQ(t.app.saved_video_config, (VideoConfig{7, 43}));
  // The script ends at the menu, so the mode found is not given back here.
  EXPECT_EQ(t.backend.mode_changes(), (std::vector<VideoConfig>{{kColourTextMode, 25}}));
  EXPECT_EQ(t.text(7, 32, 17), "Edit Player Stats");
  EXPECT_TRUE(t.colours(7, 32, 17, 14, 6));
  EXPECT_FALSE(t.screen.model().cursor_visible());
}

TEST_F(StartUp, TheTitleNamesTheFileLoadedAndFollowsItsChanges) {
  write_file("party.sav", make_party_file({}));
  TestApp t;
  t.app.party_path = "party.sav";
  t.run_until_script_ends([&] { run_program(t.app); });
  EXPECT_EQ(t.backend.title(), "varnethil: party.sav");

  // A count changed on the armour screen, and the title says so.
  TestApp changed;
  changed.app.party_path = "party.sav";
  // Down and Enter open the second menu entry, "7" and Enter change a count, and Esc goes back to
  // the menu, where the keys run out.
  changed.backend.press(keys::down).press(keys::enter).type("7").press(keys::enter).press(keys::esc);
  changed.run_until_script_ends([&] { run_program(changed.app); });
  ASSERT_TRUE(changed.party.changes_made);
  EXPECT_EQ(changed.backend.title(), "varnethil: party.sav (changed)");
  // Asked again at each key: once nothing is unsaved, the mark goes.
  changed.party.changes_made = false;
  // Clearing the flag does not redraw the title by itself; waiting for a key does. No key is left,
  // so the read ends the script.
  changed.run_until_script_ends([&] { (void)changed.screen.read_key(); });
  EXPECT_EQ(changed.backend.title(), "varnethil: party.sav");
}

TEST_F(StartUp, AMissingFileEndsItBeforeTheModeIsTouchedOrAnythingDrawn) {
  TestApp t;
  // Stays -1 if run_program() returns without ending the program, which fails the check below even
  // though the catch block never ran.
  int status = -1;
  try {
    run_program(t.app);
  } catch (const ProgramEnd& end) {
    status = end.status;
    EXPECT_EQ(end.out, "\nCannot open saved game file.\n");
  }
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(t.backend.mode_changes().empty());
  EXPECT_EQ(t.backend.title(), "");
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(t.row(row), std::string(kScreenColumns, ' '));
}

}  // namespace
}  // namespace varnethil
