// The player editor's selection: the list, the one-character field, the
// refusals and Esc.
#include <gtest/gtest.h>

#include "editors/editors.h"
#include "player_test_party.h"

namespace varnethil {
namespace {

using namespace testing;

// No key is queued, so the script ends at the editor's first read and the screen stays as it looks
// while the selection field waits.
TEST(PlayerSelection, ListsEveryPlayerAndOpensTheFieldWithZero) {
  TestApp t;
  fill_sample_party(t.party);
  set_name(t.party.image.players[5], "");  // an empty name still gets its line
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  const char* lines[kPlayerCount] = {"1. Aldo", "2. Brin", "3. Mirela", "4. Dov", "5. Esk", "6. ", "7. Gara", "8. Hob"};
  // Player i is listed on row i + 5, so the list fills rows 5 to 12 and the prompt follows on row
  // 13. Padding to 12 cells also checks that nothing stands behind a short name.
  for (int i = 0; i < kPlayerCount; ++i) {
    EXPECT_EQ(t.text(i + 5, 1, 12), std::string(lines[i]) + std::string(12 - std::strlen(lines[i]), ' '));
    EXPECT_TRUE(t.colours(i + 5, 1, 12, 14, 1));
  }
  EXPECT_EQ(t.text(13, 1, 24), "Select player to edit:0 ");
  EXPECT_TRUE(t.colours(13, 1, 22, 14, 1));
  // The prompt is 22 characters long, which puts the one-character field at column 23, in colours
  // 14, 6 instead of 14, 1.
  EXPECT_TRUE(t.colours(13, 23, 1, 14, 6));
  EXPECT_EQ(t.screen.model().row(), 13);
  EXPECT_EQ(t.screen.model().column(), 23);
}

struct Refusal {
  const char* what;
  std::vector<Key> keys;
  char left_in_field;
};
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.what; }

class PlayerSelectionRefusal : public ::testing::TestWithParam<Refusal> {};

// Esc is queued behind the refused keys, so the editor returns by itself and its screen can still
// be read. The one tone has to cover the whole script: Esc must not sound a second.
TEST_P(PlayerSelectionRefusal, SoundsTheToneAndReopensTheFieldAsLeft) {
  TestApp t;
  fill_sample_party(t.party);
  for (const Key& key : GetParam().keys) t.backend.press(key);
  t.backend.press(keys::esc);
  edit_player_stats(t.app);  // Esc returns
  EXPECT_EQ(tone_count(t), 1u);
  EXPECT_NEAR(t.backend.tones()[0].frequency_hz, 5000, 20);
  EXPECT_EQ(t.cell(13, 23).code, static_cast<std::uint8_t>(GetParam().left_in_field));
  EXPECT_EQ(t.text(5, 1, 7), "1. Aldo");  // no sheet was drawn
  EXPECT_FALSE(t.party.changes_made);
}

// TabAfterValidNumber shows that 3 is not taken without Enter. The refused letter and minus stay
// in the field, while the closing bracket leaves the opening 0 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerSelectionRefusal,
    ::testing::Values(Refusal{"EnterOnZero", {keys::enter}, '0'}, Refusal{"Nine", {Key::ch('9'), keys::enter}, '9'},
                      Refusal{"Letter", {Key::ch('a'), keys::enter}, 'a'},
                      Refusal{"Minus", {Key::ch('-'), keys::enter}, '-'}, Refusal{"Tab", {keys::tab}, '0'},
                      Refusal{"TabAfterValidNumber", {Key::ch('3'), keys::tab}, '3'}, Refusal{"Up", {keys::up}, '0'},
                      Refusal{"Down", {keys::down}, '0'}, Refusal{"PageDown", {keys::page_down}, '0'},
                      Refusal{"CloseBracket", {Key::ch(']')}, '0'}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PlayerSelection, RefusedTextStaysForTheNextEnter) {
  TestApp t;
  fill_sample_party(t.party);
  // The 8 takes the place of the refused 9 in the one-character field, and 8 is the player at
  // index 7, Hob.
  t.backend.type("9").press(keys::enter).press(keys::enter).type("8").press(keys::enter);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  // The second Enter read the 9 again and was refused too.
  EXPECT_EQ(tone_count(t), 2u);
  EXPECT_EQ(t.text(5, 1, 18), "Player name:  Hob ");
}

TEST(PlayerSelection, EscReturnsWithoutASheet) {
  TestApp t;
  fill_sample_party(t.party);
  // 4 is a valid number, but Esc leaves before any Enter takes it, so the list is still on the
  // screen.
  t.backend.type("4").press(keys::esc);
  edit_player_stats(t.app);
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_EQ(t.text(5, 1, 7), "1. Aldo");
  EXPECT_EQ(t.backend.keys_left(), 0u);
}

TEST(PlayerSelection, EachNumberOneToEightOpensThatPlayer) {
  const char* names[kPlayerCount] = {"Aldo", "Brin", "Mirela", "Dov", "Esk", "Fyn", "Gara", "Hob"};
  for (int p = 0; p < kPlayerCount; ++p) {
    // A new app for each player keeps the sheet and tones of one pass from satisfying the checks
    // of the next.
    TestApp t;
    fill_sample_party(t.party);
    reach_field(t, kNameField, p);
    t.run_until_script_ends([&] { edit_player_stats(t.app); });
    EXPECT_EQ(t.text(5, 15, 16), std::string(names[p]) + std::string(16 - std::strlen(names[p]), ' '));
    EXPECT_TRUE(t.backend.tones().empty());
  }
}

}  // namespace
}  // namespace varnethil
