// The player editor's field cycle: prompts, checks, storing, Esc.
#include <gtest/gtest.h>

#include <optional>

#include "editors/editors.h"
#include "player_test_party.h"

namespace varnethil {
namespace {

using namespace testing;

// Returns a reference into the image itself, so tests can set up bytes before the editor runs and
// read its results afterwards. Copy the record where a snapshot is needed.
PlayerRecord& sample(TestApp& t) { return t.party.image.players[kSample]; }

struct PromptCase {
  int enters;  // Enters after the selection
  const char* prompt;
  const char* shown;  // at row 16, column 2, as wide as the field
};

// Every prompt in order, its ">" and the stored value after it; after the
// health the cycle starts again at the name.
TEST(PlayerFieldCycle, AsksTheFourteenFieldsInOrderAndWraps) {
  // The length of each shown text also states the field width: 15 for the name, 5 for most
  // numbers, 2 for weapon, armour and type, and 1 for the letters. The last case has passed all
  // fourteen fields and is back at the name.
  const PromptCase cases[] = {
      {0, "Enter player name (15 chars)", "Mirela         "},
      {1, "Enter player Hit Points (0-999)", "123  "},
      {2, "Enter player MAX Hit Points (0-999)", "456  "},
      {3, "Enter player Experience (0-9999)", "7890 "},
      {4, "Enter player Strength (0-99)", "25   "},
      {5, "Enter player Dexterity (0-99)", "30   "},
      {6, "Enter player Intelligence (0-99)", "41   "},
      {7, "Enter player Magic (0-999)", "77   "},
      {8, "Enter player Unknown (0-65535)", "40000"},
      {9, "Enter player Weapon (0-15)", "15"},
      {10, "Enter player Armour (0-7)", "3 "},
      {11, "Enter player Sex (M/F)", "F"},
      {12, "Enter player Type (0-7)", "7 "},
      {13, "Enter player Health (G/D/S/P)", "G"},
      {14, "Enter player name (15 chars)", "Mirela         "},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.prompt);
    TestApp t;
    fill_sample_party(t.party);
    reach_field(t, c.enters);
    // The script holds no Esc here, so the editor is still waiting at the prompt when the keys run
    // out, and the screen can be examined in that state.
    t.run_until_script_ends([&] { edit_player_stats(t.app); });
    const int length = static_cast<int>(std::strlen(c.prompt));
    const int width = static_cast<int>(std::strlen(c.shown));
    EXPECT_EQ(t.row(15), c.prompt + std::string(80 - length, ' '));
    // The text is checked over all 80 columns but the colours only to 79, because a prompt leaves
    // column 80 untouched.
    EXPECT_TRUE(t.colours(15, 1, 79, 14, 1));
    // The two extra columns are the > before the field and one blank after it, which would reveal
    // a field drawn too wide.
    EXPECT_EQ(t.text(16, 1, 2 + width), ">" + std::string(c.shown) + " ");
    EXPECT_TRUE(t.colours(16, 1, 1, 14, 1));
    EXPECT_TRUE(t.colours(16, 2, width, 14, 6));
    EXPECT_EQ(t.screen.model().row(), 16);
    EXPECT_EQ(t.screen.model().column(), 2);
    EXPECT_TRUE(t.backend.tones().empty());
  }
}

// A prompt first blanks columns 1 to 79 of both prompt rows in label
// colours, so nothing of a longer prompt or a wider entry before it stays;
// column 80 and the rows around are left as they were.
TEST(ClearPromptRows, BlanksColumns1To79OfRows15And16InLabelColours) {
  // This run stops one prompt earlier and serves as the reference for the cells that clearing must
  // leave alone: column 80 and the rows above and below.
  TestApp at_name;
  fill_sample_party(at_name.party);
  reach_field(at_name, 0);
  at_name.run_until_script_ends([&] { edit_player_stats(at_name.app); });

  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, 0);
  // A name of 15 letters fills columns 2 to 16 of row 16, far more than the five columns of the
  // hit points field, so leftovers would be visible if the row were not blanked first.
  t.backend.type("ABCDEFGHIJKLMNO").press(keys::enter);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  const std::string prompt = "Enter player Hit Points (0-999)";
  EXPECT_EQ(t.text(15, 1, 79), prompt + std::string(79 - prompt.size(), ' '));
  EXPECT_EQ(t.text(16, 1, 79), ">123" + std::string(75, ' '));
  // The blanks start after what the new prompt draws. Its 31 characters end at column 31 of row
  // 15, and on row 16 the > and the five field columns end at column 6. The blanks inside the
  // field are left out because they have field colours.
  for (const auto& [row, blank_from] : {std::pair{15, 32}, std::pair{16, 7}}) {
    for (int column = blank_from; column <= 79; ++column) EXPECT_EQ(t.cell(row, column), (Cell{' ', 14, 1})) << column;
    EXPECT_EQ(t.cell(row, 80), at_name.cell(row, 80)) << "column 80 is left as it was";
  }
  for (int row : {14, 17}) EXPECT_EQ(t.text(row, 1, 80), at_name.text(row, 1, 80));
}

TEST(PlayerFieldCycle, EnterThroughEveryPromptStoresEveryValueUnchanged) {
  TestApp t;
  // The literal has 15 bytes with its inner NUL, and its closing NUL makes the sixteenth. A string
  // copy would stop at the first NUL and lose the rest, so the bytes are copied by count.
  fill_sample_party(t.party);
  // Bytes after the name's NUL are kept too.
  std::memcpy(sample(t).name, "Mirela\0junk\x01\x02\x03\x04", kNameBytes);
  const PartyImage before = t.party.image;
  // Fourteen Enters accept each field once and end at the name prompt again.
  reach_field(t, 14);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(std::memcmp(before.data(), t.party.image.data(), kPartyFileSize), 0);
  // The flag reports that values were stored, not that they differ, so it is set even though the
  // image is byte for byte the same.
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_TRUE(t.backend.tones().empty());
  EXPECT_EQ(t.text(5, 1, 30), "Player name:  Mirela          ");
}

struct EntryCase {
  const char* what;
  int field;
  const char* typed;
  std::optional<std::uint32_t> stored;  // nothing: refused
};
// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter, so it must
// stay in the namespace of EntryCase. Without it a failure would list raw bytes.
void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.what; }

class NumberEntry : public ::testing::TestWithParam<EntryCase> {};

// Widens 16-bit numbers and single bytes to one type, so the same comparison serves all the fields
// in the number and letter tables.
std::uint32_t stored_value(const PlayerRecord& r, int field) {
  switch (field) {
    case kHitPointsField: return r.hit_points.get();
    case kMaxHitPointsField: return r.max_hit_points.get();
    case kExperienceField: return r.experience.get();
    case kStrengthField: return r.strength.get();
    case kMagicField: return r.magic_points.get();
    case kUnknownField: return r.unknown.get();
    case kWeaponField: return r.weapon.get();
    case kArmourField: return r.armour.get();
    case kTypeField: return r.type;
    case kSexField: return r.sex;
    case kHealthField: return r.health;
  }
  // Larger than any number the tables expect, so a case that expects a stored value for a field
  // not handled above fails instead of matching by chance.
  return 0xDEADBEEF;
}

TEST_P(NumberEntry, AcceptsTheRangeWithItsLimitsAndRefusesTheRest) {
  const EntryCase& c = GetParam();
  TestApp t;
  fill_sample_party(t.party);
  const std::uint32_t before = stored_value(sample(t), c.field);
  reach_field(t, c.field);
  t.backend.type(c.typed).press(keys::enter);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  if (c.stored) {
    EXPECT_EQ(stored_value(sample(t), c.field), *c.stored);
    EXPECT_TRUE(t.backend.tones().empty());
  } else {
    EXPECT_EQ(stored_value(sample(t), c.field), before);
    // This must stop the test when it fails, because the next line reads the first tone.
    ASSERT_EQ(tone_count(t), 1u);
    EXPECT_NEAR(t.backend.tones()[0].frequency_hz, 5000, 20);
    // The same prompt again, showing the stored value, the typing dropped.
    char shown[8];
    // Weapon and the number fields after it are two columns wide, the earlier ones five. A
    // strength of 25 therefore becomes 25 and three blanks, which also proves that no typed digit
    // is left behind.
    std::snprintf(shown, sizeof shown, c.field >= kWeaponField ? "%-2u" : "%-5u", before);
    EXPECT_EQ(t.text(16, 2, static_cast<int>(std::strlen(shown))), shown);
  }
}

// Most ranges are tried at a limit and one step outside it. The bigger numbers catch narrowing
// before the check: 65541 would become 5 and 70000 would become 4464 in 16 bits. -0.5 is accepted
// because the fraction is cut first, leaving 0, and 5D1 reads as 50 just as an E exponent would.
// The names become test names, so they must be unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberEntry,
    ::testing::Values(EntryCase{"HitPoints999", kHitPointsField, "999", 999},
                      EntryCase{"HitPoints1000", kHitPointsField, "1000", std::nullopt},
                      EntryCase{"HitPointsMinus1", kHitPointsField, "-1", std::nullopt},
                      EntryCase{"HitPointsFractionTruncated", kHitPointsField, "12.9", 12},
                      EntryCase{"HitPointsExponent", kHitPointsField, "1e2", 100},
                      EntryCase{"HitPointsDExponent", kHitPointsField, "5D1", 50},
                      EntryCase{"HitPointsHugeExponent", kHitPointsField, "1e30", std::nullopt},
                      EntryCase{"HitPointsBlanks", kHitPointsField, "   ", 0},
                      EntryCase{"HitPointsLetterFirst", kHitPointsField, "x5", 0},
                      EntryCase{"HitPointsMinusHalfTruncatesToZero", kHitPointsField, "-0.5", 0},
                      EntryCase{"MaxHitPoints1000", kMaxHitPointsField, "1000", std::nullopt},
                      EntryCase{"Experience9999", kExperienceField, "9999", 9999},
                      EntryCase{"Experience10000", kExperienceField, "10000", std::nullopt},
                      EntryCase{"Strength99", kStrengthField, "99", 99},
                      EntryCase{"Strength100", kStrengthField, "100", std::nullopt},
                      EntryCase{"Strength65541", kStrengthField, "65541", std::nullopt},
                      EntryCase{"Magic999", kMagicField, "999", 999},
                      EntryCase{"Unknown65535", kUnknownField, "65535", 65535},
                      EntryCase{"Unknown70000", kUnknownField, "70000", std::nullopt},
                      EntryCase{"UnknownMinus1", kUnknownField, "-1", std::nullopt},
                      EntryCase{"Weapon15", kWeaponField, "15", 15}, EntryCase{"Weapon0", kWeaponField, "0", 0},
                      EntryCase{"Weapon16", kWeaponField, "16", std::nullopt},
                      EntryCase{"Armour7", kArmourField, "7", 7}, EntryCase{"Armour8", kArmourField, "8", std::nullopt},
                      EntryCase{"Type0", kTypeField, "0", 0}, EntryCase{"Type8", kTypeField, "8", std::nullopt},
                      EntryCase{"TypeMinus1", kTypeField, "-1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

// An accepted entry is stored and its sheet line drawn again at once.
TEST(PlayerFieldCycle, AcceptedEntryRedrawsItsSheetLine) {
  // Each typed value differs from the sample's, so the expected line can appear only after a
  // redraw. The blanks that end the weapon, armour and type lines check that a longer old name has
  // been erased.
  struct Case {
    int field;
    const char* typed;
    int row, column;
    const char* line;
  } cases[] = {
      {kHitPointsField, "7", 7, 1, "Hit Points:       7"},
      {kIntelligenceField, "99", 12, 1, "Intellegence:    99"},
      {kUnknownField, "65535", 7, 41, "Unknown:      65535"},
      {kWeaponField, "9", 8, 41, "Weapon:       Flaming Oil  "},
      {kArmourField, "0", 9, 41, "Armour:       Skin        "},
      {kTypeField, "2", 11, 41, "Type:         Fighter  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TestApp t;
    fill_sample_party(t.party);
    reach_field(t, c.field);
    t.backend.type(c.typed).press(keys::enter);
    t.run_until_script_ends([&] { edit_player_stats(t.app); });
    EXPECT_EQ(t.text(c.row, c.column, static_cast<int>(std::strlen(c.line))), c.line);
    // The colours are those of the sheet, 14 on 1, and not the 14 on 6 of the entry field.
    EXPECT_TRUE(t.colours(c.row, c.column, static_cast<int>(std::strlen(c.line)), 14, 1));
    EXPECT_TRUE(t.party.changes_made);
  }
}

// A separate class from NumberEntry, though the parameter type is the same, so that each table
// runs only against its own test body.
class LetterEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LetterEntry, UpperCasesAndAcceptsOnlyItsLetters) {
  const EntryCase& c = GetParam();
  TestApp t;
  fill_sample_party(t.party);
  const std::uint32_t before = stored_value(sample(t), c.field);
  reach_field(t, c.field);
  t.backend.type(c.typed).press(keys::enter);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  const int sheet_row = c.field == kSexField ? 10 : 12;
  if (c.stored) {
    EXPECT_EQ(stored_value(sample(t), c.field), *c.stored);
    // The sheet draws the stored byte itself as the character, for the sex as well as for the
    // health, so one expected value covers both the record and the screen.
    EXPECT_EQ(t.cell(sheet_row, 55).code, *c.stored);
    EXPECT_TRUE(t.backend.tones().empty());
  } else {
    EXPECT_EQ(stored_value(sample(t), c.field), before);
    EXPECT_EQ(tone_count(t), 1u);
    // After a refusal the prompt shows the sample's letter again. For the sex that is F, although
    // the record holds kFemale, so the prompt translates the byte while the sheet does not.
    EXPECT_EQ(t.cell(16, 2).code, c.field == kSexField ? 'F' : 'G');
  }
}

// A typed blank is refused as an entry of its own; it does not count as leaving the field
// untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterEntry,
    ::testing::Values(EntryCase{"SexLowerM", kSexField, "m", kMale}, EntryCase{"SexUpperM", kSexField, "M", kMale},
                      EntryCase{"SexLowerF", kSexField, "f", kFemale}, EntryCase{"SexX", kSexField, "x", std::nullopt},
                      EntryCase{"SexBlank", kSexField, " ", std::nullopt},
                      EntryCase{"HealthLowerD", kHealthField, "d", 'D'}, EntryCase{"HealthP", kHealthField, "P", 'P'},
                      EntryCase{"HealthS", kHealthField, "s", 'S'},
                      EntryCase{"HealthA", kHealthField, "a", std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

// Codes other than Enter and Esc bring a number or letter prompt back with
// the stored value, without a tone and without a box; only Tab at a choice
// field opens one.
TEST(PlayerFieldCycle, OtherCodesRepromptNumberAndLetterFields) {
  // The typed text would be valid if Enter followed, so an unchanged image proves that the key
  // discarded it. At the sex prompt, for instance, m followed by Enter would store kMale.
  struct Case {
    const char* what;
    int field;
    const char* typed;
    Key key;
    const char* shown;
  } cases[] = {
      {"TabAtHitPoints", kHitPointsField, "5", keys::tab, "123  "},
      {"UpAtHitPoints", kHitPointsField, "5", keys::up, "123  "},
      {"PageUpAtStrength", kStrengthField, "5", keys::page_up, "25   "},
      {"BackTabAtUnknown", kUnknownField, "5", keys::shift_tab, "40000"},
      {"BracketAtMagic", kMagicField, "5", Key::ch(']'), "77   "},
      {"DownAtWeapon", kWeaponField, "5", keys::down, "15"},
      {"F11AtType", kTypeField, "5", keys::f11, "7 "},
      {"TabAtSex", kSexField, "m", keys::tab, "F"},
      {"PageDownAtHealth", kHealthField, "d", keys::page_down, "G"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    fill_sample_party(t.party);
    const PartyImage before = t.party.image;
    reach_field(t, c.field);
    t.backend.type(c.typed).press(c.key);
    t.run_until_script_ends([&] { edit_player_stats(t.app); });
    EXPECT_EQ(std::memcmp(before.data(), t.party.image.data(), kPartyFileSize), 0);
    EXPECT_TRUE(t.backend.tones().empty());
    EXPECT_EQ(t.text(16, 2, static_cast<int>(std::strlen(c.shown))), c.shown);
    // These two cells would hold code 201 if a box had opened.
    EXPECT_NE(t.cell(7, 21).code, 201);
    EXPECT_NE(t.cell(7, 30).code, 201);
  }
}

struct NameCase {
  const char* what;
  const char* typed;
  // An opening or closing bracket ends the field just as a key does, so those cases need no
  // further press.
  std::optional<Key> key;  // nothing: the typed text ends the field itself
  const char* stored;      // 15 characters
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.what; }

class NameEntry : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameEntry, EveryCodeButEscStoresTheTypedNamePadded) {
  const NameCase& c = GetParam();
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, kNameField);
  t.backend.type(c.typed);
  if (c.key) t.backend.press(*c.key);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  // The comparison below reads 15 bytes of the expected text, so a shorter literal in the table
  // must stop the test here.
  ASSERT_EQ(std::strlen(c.stored), 15u);
  EXPECT_EQ(std::memcmp(sample(t).name, c.stored, 15), 0);
  // Typing fills the first 15 bytes, padded with blanks, and the sixteenth is always the NUL.
  EXPECT_EQ(sample(t).name[15], '\0');
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_EQ(t.text(5, 1, 31), std::string("Player name:  ") + c.stored + "  ");
  EXPECT_EQ(t.text(15, 1, 31), "Enter player Hit Points (0-999)");
}

// The bracket that ends a field does not become part of the name: Bo[ stores Bo and 13 blanks. In
// the last case the sixteenth letter finds no room and is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, NameEntry,
                         ::testing::Values(NameCase{"Enter", "Bob", keys::enter, "Bob            "},
                                           NameCase{"Tab", "Bob", keys::tab, "Bob            "},
                                           NameCase{"BackTab", "Bob", keys::shift_tab, "Bob            "},
                                           NameCase{"Up", "Bob", keys::up, "Bob            "},
                                           NameCase{"Down", "Bob", keys::down, "Bob            "},
                                           NameCase{"PageUp", "Bob", keys::page_up, "Bob            "},
                                           NameCase{"PageDown", "Bob", keys::page_down, "Bob            "},
                                           NameCase{"F12", "Bob", keys::f12, "Bob            "},
                                           NameCase{"OpenBracketEndsTheField", "Bo[", std::nullopt, "Bo             "},
                                           NameCase{"CloseBracketEndsTheField", "B]", std::nullopt, "B              "},
                                           NameCase{"FullWidth", "ABCDEFGHIJKLMNOP", keys::enter, "ABCDEFGHIJKLMNO"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PlayerFieldCycle, TabAtAnUntouchedNameKeepsAllItsBytes) {
  TestApp t;
  fill_sample_party(t.party);
  // Filling the bytes after the NUL with 0x7F makes a padded rewrite visible, since that would
  // replace them with blanks.
  std::memcpy(sample(t).name, "Al\0\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", kNameBytes);
  // This has to be a copy; a reference would follow the editor's changes and compare the record
  // with itself.
  const PlayerRecord before = sample(t);
  reach_field(t, kNameField);
  t.backend.press(keys::tab);
  t.run_until_script_ends([&] { edit_player_stats(t.app); });
  EXPECT_EQ(std::memcmp(before.name, sample(t).name, kNameBytes), 0);
  EXPECT_TRUE(t.party.changes_made);
  EXPECT_EQ(t.text(15, 1, 31), "Enter player Hit Points (0-999)");
}

TEST(PlayerFieldCycle, EscAtTheTypePromptKeepsWhatWasAcceptedBefore) {
  TestApp t;
  fill_sample_party(t.party);
  reach_field(t, kWeaponField);
  // The keys accept weapon 3 and armour 5, pass the sex with a bare Enter and reach the type. The
  // 1 typed there would be valid, but Esc drops it and the type stays 7.
  t.backend.type("3").press(keys::enter).type("5").press(keys::enter).press(keys::enter);
  t.backend.type("1").press(keys::esc);
  edit_player_stats(t.app);  // returns on Esc
  EXPECT_EQ(sample(t).weapon.get(), 3);
  EXPECT_EQ(sample(t).armour.get(), 5);
  EXPECT_EQ(sample(t).type, 7);
  EXPECT_TRUE(t.party.changes_made);
  // An empty script shows that the editor did not return before the final Esc.
  EXPECT_EQ(t.backend.keys_left(), 0u);
}

TEST(PlayerFieldCycle, EscAtTheFirstPromptStoresNothing) {
  TestApp t;
  fill_sample_party(t.party);
  const PartyImage before = t.party.image;
  reach_field(t, kNameField);
  // Zed would be stored by any other ending code, as the name cases show, so this singles out Esc
  // as the one that discards.
  t.backend.type("Zed").press(keys::esc);
  edit_player_stats(t.app);
  EXPECT_EQ(std::memcmp(before.data(), t.party.image.data(), kPartyFileSize), 0);
  EXPECT_FALSE(t.party.changes_made);
}

// Only the chosen player's record changes, however far the cycle goes.
TEST(PlayerFieldCycle, ChangesOnlyTheSelectedPlayer) {
  TestApp t;
  fill_sample_party(t.party);
  const PartyImage before = t.party.image;
  reach_field(t, kNameField, 7);
  t.backend.type("Quill").press(keys::enter);
  // Thirteen Enters pass the fields after the name and lead back to it, so the next text typed
  // replaces Quill.
  for (int k = 1; k < 14; ++k) t.backend.press(keys::enter);
  t.backend.type("9").press(keys::enter).press(keys::esc);  // the name again, then hit points
  edit_player_stats(t.app);
  // Leaves out the last record, which works because the player selected above, index 7, is the
  // last one.
  for (int p = 0; p < kPlayerCount - 1; ++p)
    EXPECT_EQ(std::memcmp(&before.players[p], &t.party.image.players[p], sizeof(PlayerRecord)), 0) << p;
  // Sixteen bytes take in the literal's own NUL, so the terminator after the padded name is
  // compared too.
  EXPECT_EQ(std::memcmp(t.party.image.players[7].name, "9              ", 16), 0);
}

}  // namespace
}  // namespace varnethil
