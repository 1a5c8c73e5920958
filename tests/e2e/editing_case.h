#pragma once
// A test case that edits a generated party.sav through the program under
// tmux and then looks at what landed in the file. Every key is sent only
// once the screen shows that the key before it was read: the program drops
// keys already waiting after each key it reads, so keys sent in one burst
// would count as one.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/tmux_session.h"
#include "party/party_image.h"

namespace varnethil::e2e {

class EditingCase : public ::testing::Test {
 protected:
  void SetUp() override;

  // Writes `fixture_file` as party.sav, or `fixture` when that is empty.
  void write_fixture();
  // Writes the fixture, runs the program (after `program_setup` in its shell)
  // and waits for the menu; "Y" to the question a file of another size
  // brings first.
  void start(const std::string& program_setup = {});

  // Sends the keys (tmux names) and waits until `settled` holds; false,
  // with a failure naming `what` and showing the screen, when it never does.
  bool press(const std::vector<std::string>& keys, const std::function<bool()>& settled, const std::string& what);
  // Types text into the field at (row, column) one character at a time,
  // each seen on screen with the cursor after it before the next is sent.
  bool type_into_field(std::string_view text, int row, int column);

  // From the menu: moves the highlight down to the entry that opens the
  // screen of that name in the screen list and opens it; `opened` tells the
  // screen is up.
  bool open_menu_entry(std::string_view screen, const std::function<bool()>& opened);
  // Esc from an editor; the menu is back with the highlight on its first entry.
  bool escape_to_menu();
  // From the menu with nothing changed: End, and Enter once the highlight
  // is on "Quit & Save". The program ends at once, saving nothing.
  bool quit_unchanged();
  // From the menu: "Quit & Save", up to the save question.
  bool quit_to_question();
  // From the menu: "Quit & Save", then Enter at the question (saving).
  bool quit_and_save_with_enter();
  // From the menu: "Quit & Save", then Enter at the question, up to the
  // failure screen with this reason and file name.
  bool quit_to_save_failure(const std::string& reason, const std::string& name);
  // At the failure screen: a key, and the menu is back.
  bool back_from_save_failure();
  // From the menu: "Quit & Save", then "n" and Enter: the program ends
  // without saving.
  bool quit_without_saving();
  // After "Y" to the save question: the question whether to overwrite a file
  // that changed, with its answer field on "N".
  bool overwrite_question_shown();
  // From the menu: food 42 typed and stored on "Edit Other Items", then back
  // to the menu. The party saved after it is the fixture with food 42.
  bool change_food();

  bool cursor_at(int row, int column);
  // Entries by their place in the menu, from 0.
  bool menu_highlight_on(int entry);
  bool last_menu_entry_highlighted();
  bool menu_shown();
  bool question_shown();
  // The question whether a file of another size is a saved party, its
  // answer field on "N".
  bool size_question_shown();
  // The screen text of `width` cells from (row, column).
  std::string cells(int row, int column, int width);

  // The signal sent to the program.
  void send_signal(int signal_number);
  // The signal sent to the program, which ends by it; returns once the
  // wrapper has recorded the terminal modes after it.
  void end_by_signal(int signal_number);
  // The program ended with this status within the deadline.
  bool exited_with(int status);
  // The terminal modes after the program are those before it, and the
  // alternate screen is left.
  void expect_terminal_given_back();

  static std::vector<std::uint8_t> bytes_of(const PartyImage& image);
  // Equal bytes, else the offsets where they differ.
  static ::testing::AssertionResult same_bytes(const std::vector<std::uint8_t>& actual,
                                               const std::vector<std::uint8_t>& expected);
  std::vector<std::uint8_t> party_file_bytes() const;

  // How start() runs the program: its environment, and whether everything
  // it writes to the terminal is logged (session.output_log()).
  std::vector<std::string> environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8"};
  bool logged = false;
  PartyImage fixture;                      // the generated party, as written at start
  std::vector<std::uint8_t> fixture_file;  // other file bytes to start with
  TmuxSession session;
};

}  // namespace varnethil::e2e
