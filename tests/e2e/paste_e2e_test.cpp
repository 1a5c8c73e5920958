// Bracketed paste under tmux: switched on where the terminal's entry has it
// and off on every way out; a paste reaches a field whole, typed as keys
// are, and is one key that does nothing in the menu.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "tools/screen_walk/screen_walk.h"

namespace varnethil::e2e {
namespace {

const std::string kPasteOn = "\x1b[?2004h", kPasteOff = "\x1b[?2004l";

std::string pasted(const std::string& text) { return "\x1b[200~" + text + "\x1b[201~"; }

class Pasting : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    logged = true;
  }

  // Paste mode was switched on, and is off again after the last time.
  void expect_paste_mode_on_then_off() {
    const std::string log = session.output_log();
    const std::size_t last_on = log.rfind(kPasteOn);
    ASSERT_NE(last_on, std::string::npos) << "paste mode never switched on";
    EXPECT_NE(log.find(kPasteOff, last_on), std::string::npos) << "paste mode left on";
  }

  bool saved_and_ended() { return quit_and_save_with_enter() && exited_with(0); }
};

TEST_F(Pasting, IntoTheNameAndACountFieldCutAtTheirWidths) {
  ASSERT_NO_FATAL_FAILURE(start());
  PartyImage expected = fixture;
  const auto prompt_shown = [&](const char* prompt) {
    return [&, prompt] { return session.row_text(15) == prompt && cursor_at(16, 2); };
  };

  ASSERT_TRUE(open_menu_entry("player_selection", [&] { return cursor_at(13, 23); }));
  ASSERT_TRUE(type_into_field("2", 13, 23));
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player name (15 chars)"), "the name prompt"));
  // Longer than the field, with brackets and a line end to drop.
  session.send_bytes(pasted("[Sir] Geoffrey of\r\nTrinsic"));
  ASSERT_TRUE(session.wait_until([&] { return cells(16, 2, 15) == "Sir Geoffrey of" && cursor_at(16, 17); }))
      << session.capture_text();
  ASSERT_TRUE(press({"Enter"}, prompt_shown("Enter player Hit Points (0-999)"), "the hit points prompt"));
  std::memset(expected.players[1].name, 0, kNameBytes);
  std::memcpy(expected.players[1].name, "Sir Geoffrey of", 15);
  ASSERT_TRUE(escape_to_menu());

  ASSERT_TRUE(open_menu_entry("weapons", [&] { return cursor_at(5, 15); }));
  session.send_bytes(pasted("42"));
  ASSERT_TRUE(session.wait_until([&] { return cells(5, 15, 2) == "42" && cursor_at(5, 17); }))
      << session.capture_text();
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(6, 15); }, "the second weapon"));
  expected.weapon_counts[0].set(42);
  session.send_bytes(pasted("123456"));
  ASSERT_TRUE(session.wait_until([&] { return cells(6, 15, 2) == "12" && cursor_at(6, 17); }))
      << session.capture_text();
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(7, 15); }, "the third weapon"));
  expected.weapon_counts[1].set(12);
  ASSERT_TRUE(escape_to_menu());

  ASSERT_TRUE(saved_and_ended());
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(expected)));
  expect_paste_mode_on_then_off();
}

// Whatever it holds, a paste in the menu neither moves it nor sounds; the
// next key acts. Paste mode is off after a quit and after a signal.
TEST_F(Pasting, InTheMenuIsOneKeyThatDoesNothing) {
  environment.push_back("VARNETHIL_SOUND=bell");
  ASSERT_NO_FATAL_FAILURE(start());
  // Past the load tones' bells.
  ASSERT_TRUE(session.wait_for_key_read());
  session.clear_bell();
  session.send_bytes(pasted("\x1b[B\x1b[B\r"));
  ASSERT_TRUE(session.wait_for_key_read());
  EXPECT_TRUE(menu_highlight_on(menu_position("player_selection")));
  EXPECT_FALSE(session.bell_rang());
  ASSERT_TRUE(press(
      {"Down"}, [&] { return menu_highlight_on(menu_position("armour")); }, "the highlight on Edit Armour"));
  ASSERT_TRUE(press(
      {"End"}, [&] { return menu_highlight_on(menu_position("save_question")); }, "the highlight on Quit & Save"));
  session.send_keys({"Enter"});  // nothing changed: ends at once
  ASSERT_TRUE(exited_with(0));
  expect_paste_mode_on_then_off();
}

TEST_F(Pasting, ModeIsOffAfterASignal) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto pid = session.program_pid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(::kill(*pid, SIGTERM), 0);
  ASSERT_TRUE(exited_with(128 + SIGTERM));
  expect_paste_mode_on_then_off();
}

// Ctrl-Z gives the terminal back with paste mode off; fg switches it on.
TEST_F(Pasting, ModeIsOffWhileSuspended) {
  write_party_file(session.dir() / "party.sav", fixture);
  session.start_program_in_shell({"TERM=tmux-256color", "LC_ALL=C.UTF-8"}, true);
  ASSERT_TRUE(session.wait_until([&] { return menu_shown(); })) << session.capture_text();
  // The shell's own line editor switches the mode too: what counts is the
  // state as the shell reports the stop, and once the program is back.
  const auto mode_on_at = [&](std::string_view log) {
    const std::size_t on = log.rfind(kPasteOn), off = log.rfind(kPasteOff);
    return on != std::string::npos && (off == std::string::npos || on > off);
  };
  session.send_keys({"C-z"});
  ASSERT_TRUE(session.wait_until([&] { return session.output_log().find("Stopped") != std::string::npos; }))
      << session.capture_text();
  const std::string log = session.output_log();
  const std::string_view to_the_stop = std::string_view(log).substr(0, log.find("Stopped"));
  // The program starts once the shell has switched the mode off to run it.
  const std::size_t screen_taken = to_the_stop.find("\x1b[?1049h");
  ASSERT_NE(screen_taken, std::string::npos);
  const std::size_t program_started = to_the_stop.rfind(kPasteOff, screen_taken);
  ASSERT_NE(program_started, std::string::npos);
  EXPECT_NE(to_the_stop.find(kPasteOn, program_started), std::string::npos) << "paste mode never on";
  EXPECT_FALSE(mode_on_at(to_the_stop)) << "paste mode left on at the stop";
  session.send_literal("fg");
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] { return menu_shown(); })) << session.capture_text();
  EXPECT_TRUE(session.wait_until([&] { return mode_on_at(session.output_log()); })) << "paste mode off after fg";
  ASSERT_TRUE(press(
      {"Down"}, [&] { return menu_highlight_on(menu_position("armour")); }, "the highlight on Edit Armour"));
}

// Terminals whose entry lacks BE are never sent paste mode.
TEST_F(Pasting, NeverSwitchedOnWithoutTheCapability) {
  environment = {"TERM=screen-256color", "LC_ALL=C.UTF-8"};
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(open_menu_entry("weapons", [&] { return cursor_at(5, 15); }));
  ASSERT_TRUE(type_into_field("7", 5, 15));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return cursor_at(6, 15); }, "the second weapon"));
  ASSERT_TRUE(escape_to_menu());
  ASSERT_TRUE(saved_and_ended());
  EXPECT_EQ(session.output_log().find("\x1b[?2004"), std::string::npos);
}

}  // namespace
}  // namespace varnethil::e2e
