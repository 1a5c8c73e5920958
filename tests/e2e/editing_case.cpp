/*
 * Drives the real program through a tmux session as a user would and judges it by what the screen,
 * the exit status and the party file show. A case may adjust the fixture, then calls start(),
 * which leaves the menu up with its first entry highlighted, and goes on with steps that send
 * keys. Nearly every step waits for the screen to show its effect before the next key goes out,
 * and returns false after recording a failure, so steps chain with && and stop at the first that
 * fails. The screen positions here are 1-based rows and columns.
 */
#include "e2e/editing_case.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "e2e/party_fixture.h"
#include "tools/party_generator.h"
#include "tools/screen_walk/screen_walk.h"

namespace varnethil::e2e {
namespace {

// The fixed 256-colour indices the menu highlight shows with.
constexpr int kYellow = 227, kBrown = 130;

}  // namespace

void EditingCase::SetUp() {
  ASSERT_TRUE(TmuxSession::tmux_available()) << "tmux is not installed";
  // Nothing is on disk until start() writes it, so a case can still alter the fixture after this.
  fixture = make_party_image(PartyOptions{});
}

// Raw bytes in fixture_file win over the party image and may have any length, which is how a file
// of the wrong size gets in.
void EditingCase::write_fixture() {
  if (fixture_file.empty()) {
    write_party_file(session.dir() / "party.sav", fixture);
  } else {
    std::ofstream file(session.dir() / "party.sav", std::ios::binary);
    file.write(reinterpret_cast<const char*>(fixture_file.data()), static_cast<std::streamsize>(fixture_file.size()));
  }
}

// The ASSERTs only return from this function, so a caller wraps it in ASSERT_NO_FATAL_FAILURE to
// stop as well.
void EditingCase::start(const std::string& program_setup) {
  write_fixture();
  if (!program_setup.empty()) session.set_program_setup(program_setup);
  if (logged)
    session.start_program_logged(environment);
  else
    session.start_program(environment);
  // A file of another size is asked about first; these cases mean it.
  if (!fixture_file.empty() && fixture_file.size() != kPartyFileSize) {
    ASSERT_TRUE(session.wait_until([&] { return size_question_shown(); })) << session.capture_text();
    // The answer starts as N, and the y is typed over it in column 33.
    ASSERT_TRUE(type_into_field("y", 11, 33));
    session.send_keys({"Enter"});
  }
  // The menu text alone is not enough: the keys that follow count from entry 0, so its highlight
  // must be there too.
  ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
}

// The prompt up to the colon takes 32 columns, so the answer and the cursor are in column 33. The
// file's size varies, so only the end of row 10 is compared.
bool EditingCase::size_question_shown() {
  return session.row_text(10).ends_with(" bytes long, not 502.") &&
         session.row_text(11) == "Edit it as a saved party? (Y/N):N" && cursor_at(11, 33);
}

// Sends the keys together and polls until settled() holds. On a timeout the failure carries the
// cursor and the whole screen, so callers need only pass the false on.
bool EditingCase::press(const std::vector<std::string>& keys, const std::function<bool()>& settled,
                        const std::string& what) {
  session.send_keys(keys);
  if (session.wait_until(settled)) return true;
  const auto [row, column] = session.cursor();
  ADD_FAILURE() << "never came: " << what << "\ncursor at " << row << "," << column << "\n" << session.capture_text();
  return false;
}

// Sends one character at a time and waits for each to be echoed. For "42" at row 5, column 10:
// after the 4 the cursor must be in column 11, after the 2 in column 12 with "42" in columns 10
// and 11. Counts bytes as columns, so the text must be ASCII.
bool EditingCase::type_into_field(std::string_view text, int row, int column) {
  for (std::size_t n = 1; n <= text.size(); ++n) {
    session.send_literal(text.substr(n - 1, 1));
    const std::string shown(text.substr(0, n));
    const int after = column + static_cast<int>(n);
    if (!session.wait_until(
            [&] { return cursor_at(row, after) && cells(row, column, static_cast<int>(n)) == shown; })) {
      ADD_FAILURE() << "typing \"" << text << "\" at " << row << "," << column << ": \"" << shown << "\" never showed\n"
                    << session.capture_text();
      return false;
    }
  }
  return true;
}

// Counts Down presses from the first entry, so the highlight must be there on the call. Each press
// waits for its own entry to light up.
bool EditingCase::open_menu_entry(std::string_view screen, const std::function<bool()>& opened) {
  const int entry = menu_position(screen);
  if (entry < 0) {
    ADD_FAILURE() << "no menu entry opens " << screen;
    return false;
  }
  for (int e = 1; e <= entry; ++e)
    if (!press(
            {"Down"}, [&] { return menu_highlight_on(e); }, menu_entries[e].text))
      return false;
  return press({"Enter"}, opened, std::string("the screen of ") + menu_entries[entry].text);
}

bool EditingCase::escape_to_menu() {
  return press(
      {"Escape"}, [&] { return menu_shown() && menu_highlight_on(0); }, "the menu");
}

// Returns once Enter is sent, without waiting for the end; the caller checks the exit.
bool EditingCase::quit_unchanged() {
  if (!press(
          {"End"}, [&] { return last_menu_entry_highlighted(); }, "the highlight on Quit & Save"))
    return false;
  session.send_keys({"Enter"});
  return true;
}

bool EditingCase::quit_to_question() {
  return press(
             {"End"}, [&] { return last_menu_entry_highlighted(); }, "the highlight on Quit & Save") &&
         press(
             {"Enter"}, [&] { return question_shown() && cursor_at(11, 33); }, "the save question");
}

// Starts and ends on the menu's first entry, so a quit step or another edit can follow directly.
bool EditingCase::change_food() {
  return open_menu_entry("other_items",
                         [&] { return cursor_at(5, 10) && session.row_text(5).starts_with("Food    :"); }) &&
         type_into_field("42", 5, 10) &&
         press(
             {"Enter"}, [&] { return cursor_at(6, 10); }, "the gold field after the food") &&
         escape_to_menu();
}

bool EditingCase::quit_and_save_with_enter() {
  // Enter accepts the Y already in the field. The zero timeout makes each exit check a single
  // look, as press() does the waiting.
  return quit_to_question() && press(
                                   {"Enter"}, [&] { return session.wait_for_exit(0s).has_value(); }, "the end");
}

bool EditingCase::quit_to_save_failure(const std::string& reason, const std::string& name) {
  return quit_to_question() && press(
                                   {"Enter"},
                                   [&] {
                                     return session.row_text(13) == "Cannot create saved game file." &&
                                            session.row_text(14) == reason && session.row_text(15) == name &&
                                            session.row_text(17) == "Hit any key to go back to the menu.";
                                   },
                                   "the failure screen");
}

bool EditingCase::back_from_save_failure() {
  return press(
      {"x"}, [&] { return menu_shown() && menu_highlight_on(0); }, "the menu after the failure");
}

bool EditingCase::quit_without_saving() {
  return quit_to_question() &&
         press(
             {"n"}, [&] { return session.row_text(11) == "Do you wish to save them? (Y/N):n"; }, "the n typed") &&
         press(
             {"Enter"}, [&] { return session.wait_for_exit(0s).has_value(); }, "the end");
}

bool EditingCase::overwrite_question_shown() {
  return session.row_text(13) == "The file has changed since it was read!" &&
         session.row_text(14) == "Overwrite it? (Y/N):N" && cursor_at(14, 21);
}

bool EditingCase::cursor_at(int row, int column) { return session.cursor() == std::make_pair(row, column); }

bool EditingCase::last_menu_entry_highlighted() { return menu_highlight_on(static_cast<int>(menu_entries.size()) - 1); }

// Entries are centred on column 40, one to a row from row 7: a text of 11 characters starts in
// column 40 - 5 = 35. Only its first cell is checked, for both colours. A capture too short to
// hold that cell counts as not highlighted, so a wait simply tries again.
bool EditingCase::menu_highlight_on(int entry) {
  const std::string text = menu_entries[static_cast<std::size_t>(entry)].text;
  const int row = 7 + entry;
  const int column = 40 - static_cast<int>(text.size()) / 2;
  const auto rows = session.capture_styled();
  if (row > static_cast<int>(rows.size()) || column > static_cast<int>(rows[row - 1].size())) return false;
  const StyledCell& cell = rows[row - 1][column - 1];
  return cell.foreground == kYellow && cell.background == kBrown;
}

bool EditingCase::menu_shown() { return session.capture_text().find("Hit ENTER to select") != std::string::npos; }

bool EditingCase::question_shown() {
  return session.row_text(10) == "Changes have been made!" &&
         session.row_text(11) == "Do you wish to save them? (Y/N):Y";
}

// Pads a short row with blanks first, since substr() throws when the start lies past the end.
// Column 10 with width 2 needs at least 11 characters and reads offsets 9 and 10.
std::string EditingCase::cells(int row, int column, int width) {
  std::string line = session.row_text(row);
  line.resize(std::max<std::size_t>(line.size(), static_cast<std::size_t>(column - 1 + width)), ' ');
  return line.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
}

void EditingCase::send_signal(int signal_number) {
  const auto pid = session.program_pid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(::kill(*pid, signal_number), 0);
}

void EditingCase::end_by_signal(int signal_number) {
  ASSERT_NO_FATAL_FAILURE(send_signal(signal_number));
  const auto status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value()) << session.capture_text();
  // A death by signal is reported the shell's way, as 128 plus its number: 143 for SIGTERM, which
  // is 15.
  EXPECT_EQ(*status, 128 + signal_number);
  ASSERT_TRUE(session.wait_for_wrapper_end());
}

bool EditingCase::exited_with(int status) {
  const auto ended = session.wait_for_exit();
  if (!ended) {
    ADD_FAILURE() << "the program did not end\n" << session.capture_text();
    return false;
  }
  EXPECT_EQ(*ended, status) << session.capture_text();
  return *ended == status;
}

void EditingCase::expect_terminal_given_back() {
  ASSERT_TRUE(session.wait_for_wrapper_end()) << session.capture_text();
  // Two empty records would compare equal, so the first must hold something.
  EXPECT_FALSE(session.file_text("stty_before").empty());
  EXPECT_EQ(session.file_text("stty_before"), session.file_text("stty_after"));
  EXPECT_FALSE(session.alternate_screen_on());
}

std::vector<std::uint8_t> EditingCase::bytes_of(const PartyImage& image) {
  return {image.data(), image.data() + kPartyFileSize};
}

::testing::AssertionResult EditingCase::same_bytes(const std::vector<std::uint8_t>& actual,
                                                   const std::vector<std::uint8_t>& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << actual.size() << " bytes, expected " << expected.size() << ";";
  int shown = 0;
  // Compares the common length only, as the sizes are already in the message, and lists at most 16
  // differences to keep it readable.
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()) && shown < 16; ++i) {
    if (actual[i] == expected[i]) continue;
    char text[48];
    std::snprintf(text, sizeof text, " at 0x%03zX %02X, expected %02X;", i, actual[i], expected[i]);
    failure << text;
    ++shown;
  }
  return failure;
}

std::vector<std::uint8_t> EditingCase::party_file_bytes() const { return read_file_bytes(session.dir() / "party.sav"); }

}  // namespace varnethil::e2e
