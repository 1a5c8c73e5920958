/*
 * Feeds field text to the judging, printing and storing functions and checks verdicts, reasons and
 * bytes. There are two judges: judge_field takes a Field and text as a screen entry holds it,
 * while judge_set_value also takes the party image, so it can answer kKept for a value that is
 * already stored. store_field then turns a Judgement into bytes of an image. The tests name a
 * field by its text and resolve it through field(), and party images come from make_party_image,
 * whose options plant values outside the normal ranges.
 */
#include "fields/field_judge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "fields/field_lookup.h"
#include "fields/field_store.h"
#include "fields/field_text.h"
#include "fields/set_judge.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using Outcome = Judgement::Outcome;

// A misspelled field name in a table fails its test with that name in the exception, where
// dereferencing an empty optional would be undefined.
FieldRef field(const char* name) {
  const std::optional<FieldRef> ref = find_field(name);
  if (!ref) throw std::invalid_argument(name);
  return *ref;
}

// In a refused row the 0 in value is a filler that the test does not compare. A kFirstHalf row
// fills both value and reason, because half of its text was good.
struct JudgeCase {
  const char* field;
  const char* text;
  Outcome outcome;
  std::uint32_t value;
  const char* reason;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JudgeCase. The quotes make trailing blanks visible in a failure.
void PrintTo(const JudgeCase& c, std::ostream* os) { *os << c.field << " '" << c.text << "'"; }

class FieldJudge : public ::testing::TestWithParam<JudgeCase> {};

// judge_field gets the Field alone, without a player or an image, so no row here can depend on
// what is stored.
TEST_P(FieldJudge, GivesTheValueOrTheReason) {
  const JudgeCase& c = GetParam();
  const Judgement judgement = judge_field(*field(c.field).field, c.text);
  EXPECT_EQ(judgement.outcome, c.outcome);
  // kFirstHalf is checked too, since its value is what a later store would use.
  if (judgement.outcome != Outcome::kRefused) {
    EXPECT_EQ(judgement.value, c.value);
  }
  // Compared for each outcome: an accepted value must leave the reason empty.
  EXPECT_EQ(judgement.reason, c.reason);
}

// Numbers are read leniently here: "12.9 " gives 12, "1e2  " gives 100 and "abc  " gives 0. The
// range applies to the whole number, before any narrowing: 65541 is 65536 + 5, so sixteen bits
// would leave a legal strength of 5, and 4294967296 would wrap to 0 in thirty-two bits. Small
// letters give the same value as capitals. The halves of a location count separately: "12G4" has a
// good 12 and yields 0x1200 with a reason, but "1G23" fails in its first half and is refused
// outright.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldJudge,
    ::testing::Values(
        JudgeCase{"player.1.hit-points", "999  ", Outcome::kAccepted, 999, ""},
        JudgeCase{"player.1.hit-points", "1000 ", Outcome::kRefused, 0, "is outside 0-999"},
        JudgeCase{"player.1.hit-points", "-1   ", Outcome::kRefused, 0, "is outside 0-999"},
        JudgeCase{"player.1.hit-points", "12.9 ", Outcome::kAccepted, 12, ""},
        JudgeCase{"player.1.hit-points", "1e2  ", Outcome::kAccepted, 100, ""},
        JudgeCase{"player.1.hit-points", "abc  ", Outcome::kAccepted, 0, ""},
        JudgeCase{"player.1.strength", "65541", Outcome::kRefused, 0, "is outside 0-99"},
        JudgeCase{"player.1.weapon", "15", Outcome::kAccepted, 15, ""},
        JudgeCase{"player.1.weapon", "16", Outcome::kRefused, 0, "is outside 0-15"},
        JudgeCase{"player.1.sex", "m", Outcome::kAccepted, kMale, ""},
        JudgeCase{"player.1.sex", "F", Outcome::kAccepted, kFemale, ""},
        JudgeCase{"player.1.sex", "x", Outcome::kRefused, 0, "is not one of M, F"},
        JudgeCase{"player.1.health", "d", Outcome::kAccepted, 'D', ""},
        JudgeCase{"player.1.health", " ", Outcome::kRefused, 0, "is not one of G, D, S, P"},
        JudgeCase{"quest.horn", "y", Outcome::kAccepted, 1, ""},
        JudgeCase{"quest.horn", "N", Outcome::kAccepted, 0, ""},
        JudgeCase{"quest.horn", " ", Outcome::kRefused, 0, "is not Y or N"},
        JudgeCase{"quest.virtue-of-honor", "127", Outcome::kAccepted, 127, ""},
        JudgeCase{"quest.virtue-of-honor", "128", Outcome::kRefused, 0, "is outside 0-127"},
        JudgeCase{"quest.moves-made", "4294967295", Outcome::kAccepted, 4294967295u, ""},
        JudgeCase{"quest.moves-made", "4294967296", Outcome::kRefused, 0, "is outside 0-4294967295"},
        JudgeCase{"supplies.gold", "10000", Outcome::kRefused, 0, "is outside 0-9999"},
        JudgeCase{"supplies.location", "1a2b", Outcome::kAccepted, 0x1A2B, ""},
        JudgeCase{"supplies.location", "12G4", Outcome::kFirstHalf, 0x1200, "is not four hexadecimal digits"},
        JudgeCase{"supplies.location", "12  ", Outcome::kFirstHalf, 0x1200, "is not four hexadecimal digits"},
        JudgeCase{"supplies.location", "1G23", Outcome::kRefused, 0, "is not four hexadecimal digits"}));

// "Maximilian Stark" has 16 characters, so the last one is dropped without a refusal. The blanks
// after "Bob" stay in the judgement's name.
TEST(FieldJudge, ANameIsItsFirstFifteenCharacters) {
  EXPECT_EQ(judge_field(*field("player.2.name").field, "Bob            ").name, "Bob            ");
  EXPECT_EQ(judge_field(*field("player.2.name").field, "Maximilian Stark").name, "Maximilian Star");
}

// size is given because the bytes may hold a NUL: "\0x" is two bytes, but a length taken from the
// C string would be 0.
struct EscapeCase {
  const char* bytes;
  std::size_t size;
  const char* escaped;
};

TEST(FieldText, EscapesEveryByteATerminalCouldTakeAndBack) {
  const EscapeCase cases[] = {{"plain", 5, "plain"},
                              {"a\\b", 3, "a\\\\b"},
                              {"\x01\x7F\xFF", 3, "\\x01\\x7F\\xFF"},
                              {"\0x", 2, "\\x00x"},
                              {"\n\r\x1B", 3, "\\x0A\\x0D\\x1B"}};
  // Each case goes both ways, so escaping loses nothing. A backslash has to be doubled, or a name
  // with a real backslash and x in it could read back as an escape.
  for (const EscapeCase& c : cases) {
    const std::string bytes(c.bytes, c.size);
    EXPECT_EQ(escape_value(bytes), c.escaped);
    EXPECT_EQ(unescape_value(c.escaped), bytes) << c.escaped;
  }
  // Hexadecimal digits are read in either case, though escape_value writes capitals.
  EXPECT_EQ(unescape_value("\\x4a\\x4B"), "JK");
  // Refused here are a lone or trailing backslash, letter escapes such as \n and \t, an escape one
  // digit short and a digit beyond F.
  for (const char* bad : {"\\", "a\\n", "\\x4", "\\xG0", "\\t", "end\\"}) EXPECT_FALSE(unescape_value(bad)) << bad;
}

// options.player counts from 0, so 1 puts the out-of-table numbers and odd letters in player 2,
// and the name with control bytes lands in player 3. Player 1 keeps an ordinary sex and health for
// contrast. A letter outside its field's set prints as an escape even when it is printable: health
// X comes out as \x58.
TEST(FieldText, PrintsEveryValueAsTheScreensShowIt) {
  PartyOptions options;
  options.outside_tables = options.odd_sex = options.odd_health = options.name_with_control_bytes = true;
  options.player = 1;
  PartyImage image = make_party_image(options);
  // Ten bytes are copied. Printing stops at the NUL, so zz does not show, and the three blanks
  // before it are dropped. The backslash comes out doubled.
  std::memcpy(image.players[0].name, "Al\\x   \0zz", 10);
  const struct {
    const char* field;
    const char* printed;
  } cases[] = {
      {"player.1.name", "Al\\\\x"},
      {"player.2.weapon", "65535"},
      {"player.2.type", "255"},
      {"player.2.sex", "\\x00"},
      {"player.2.health", "\\x58"},
      {"player.1.sex", "M"},
      {"player.3.name", "Ro\\x07w\\x0Aa\\x0Dn\\x1B\\x09\\x01\\x08e\\x7F\\x1F"},
      {"player.1.health", "G"},
      {"quest.moves-made", "987654"},
      {"supplies.location", "566B"},
      {"quest.blue-stone", "Y"},
      {"quest.yellow-stone", "N"},
  };
  for (const auto& c : cases) EXPECT_EQ(print_value(image, field(c.field)), c.printed) << c.field;
  // All 16 bytes are filled and no NUL is left, so printing has to stop at the end of the array.
  // The sixteenth character shows, although an entry is cut at 15.
  std::memcpy(image.players[0].name, "Maximilian Stark", 16);
  EXPECT_EQ(print_value(image, field("player.1.name")), "Maximilian Stark");
}

// Has no number to compare: the table checks the verdict and the reason only. The value is written
// as given from outside, not padded to the field's width.
struct SetCase {
  const char* field;
  const char* value;
  Outcome outcome;
  const char* reason;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.field << "=" << c.value; }

class SetJudge : public ::testing::TestWithParam<SetCase> {};

// The options store weapon 65535 for player 1 and 100 for weapons.hands, both beyond what an entry
// may give. kKept goes by spelling and not by number: a stored strength of 12 is kept for "12",
// while "012" is accepted as a new value. An out-of-range value gets the same treatment, so "100"
// is kept for weapons.hands, but "0100" is judged afresh and refused as outside 0-99.
TEST_P(SetJudge, JudgesAsTheScreenWithTheStoredValueKept) {
  PartyOptions options;
  options.outside_tables = true;
  options.counts_over_99 = true;
  const PartyImage image = make_party_image(options);
  const SetCase& c = GetParam();
  const Judgement judgement = judge_set_value(image, field(c.field), c.value);
  EXPECT_EQ(judgement.outcome, c.outcome);
  EXPECT_EQ(judgement.reason, c.reason);
}

// Numbers must be decimal digits alone, so the exponents and blanks that judge_field reads are
// refused. Escapes are resolved before that test: \x35 is the digit 5. Leading zeros do not count
// against the width, and a 23-digit number gets the range reason instead of wrapping. An empty
// value is accepted for a name and refused for the other kinds tried. An over-long name is not
// cut: 16 characters are refused, where judge_field drops the sixteenth.
INSTANTIATE_TEST_SUITE_P(
    Values, SetJudge,
    ::testing::Values(SetCase{"player.1.weapon", "65535", Outcome::kKept, ""},
                      SetCase{"player.1.weapon", "65534", Outcome::kRefused, "is outside 0-15"},
                      SetCase{"player.1.weapon", "3", Outcome::kAccepted, ""},
                      SetCase{"player.1.weapon", "003", Outcome::kAccepted, ""},
                      SetCase{"player.1.strength", "100", Outcome::kRefused, "is outside 0-99"},
                      SetCase{"player.1.strength", "12", Outcome::kKept, ""},
                      SetCase{"player.1.strength", "012", Outcome::kAccepted, ""},
                      SetCase{"player.1.strength", "000013", Outcome::kAccepted, ""},
                      SetCase{"player.1.strength", "", Outcome::kRefused, "an empty value"},
                      SetCase{"player.1.strength", "abc", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", "12abc", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", "1e1", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", "-0", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", "+5", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", " 5", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", "5 ", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.strength", "\\x35", Outcome::kAccepted, ""},
                      SetCase{"supplies.gold", "0x10", Outcome::kRefused, "is not a number"},
                      SetCase{"player.1.unknown", "65535", Outcome::kAccepted, ""},
                      SetCase{"player.1.unknown", "65536", Outcome::kRefused, "is outside 0-65535"},
                      SetCase{"quest.moves-made", "4294967295", Outcome::kAccepted, ""},
                      SetCase{"quest.moves-made", "4294967296", Outcome::kRefused, "is outside 0-4294967295"},
                      SetCase{"quest.moves-made", "99999999999999999999999", Outcome::kRefused,
                              "is outside 0-4294967295"},
                      SetCase{"player.1.name", "Aldric", Outcome::kKept, ""},
                      SetCase{"player.1.name", "Aldric ", Outcome::kAccepted, ""},
                      SetCase{"player.1.name", "", Outcome::kAccepted, ""},
                      SetCase{"player.1.name", "Sixteen chars ok", Outcome::kRefused, "is wider than 15 characters"},
                      SetCase{"player.1.name", "Bo\\x07b", Outcome::kRefused, "holds a character no key types"},
                      SetCase{"player.1.name", "Bo[b", Outcome::kRefused, "holds a character no key types"},
                      SetCase{"weapons.hands", "100", Outcome::kKept, ""},
                      SetCase{"weapons.hands", "0100", Outcome::kRefused, "is outside 0-99"},
                      SetCase{"supplies.location", "566B", Outcome::kKept, ""},
                      SetCase{"supplies.location", "566b", Outcome::kAccepted, ""},
                      SetCase{"supplies.location", "56G0", Outcome::kRefused, "is not four hexadecimal digits"},
                      SetCase{"supplies.location", "56", Outcome::kRefused, "is not four hexadecimal digits"},
                      SetCase{"supplies.location", "566B0", Outcome::kRefused, "is not four hexadecimal digits"},
                      SetCase{"supplies.location", "", Outcome::kRefused, "an empty value"},
                      SetCase{"player.1.sex", "X", Outcome::kRefused, "is not one of M, F"},
                      SetCase{"player.1.sex", "MM", Outcome::kRefused, "is not one of M, F"},
                      SetCase{"player.1.sex", "f", Outcome::kAccepted, ""},
                      SetCase{"player.1.sex", "", Outcome::kRefused, "an empty value"},
                      SetCase{"player.1.health", "Good", Outcome::kRefused, "is not one of G, D, S, P"},
                      SetCase{"player.1.name", "Al\\x64ric", Outcome::kAccepted, ""},
                      SetCase{"player.1.name", "Al\\n", Outcome::kRefused, "has a backslash that is no escape"},
                      SetCase{"quest.horn", "y", Outcome::kAccepted, ""},
                      SetCase{"quest.horn", "maybe", Outcome::kRefused, "is not Y or N"},
                      SetCase{"quest.horn", "", Outcome::kRefused, "an empty value"}));

// Stored health is X: \x58 matches it and is kept, but a plain X is judged as a new letter and
// refused. The name is given with small hexadecimal digits where print_value writes capitals, and
// is kept all the same. Its first part alone is a different name, and its control byte gets it
// refused.
TEST(SetJudge, KeepsAnOddValueGivenAsItPrints) {
  PartyOptions options;
  options.odd_health = options.name_with_control_bytes = true;
  const PartyImage image = make_party_image(options);
  const struct {
    const char* field;
    const char* value;
    Outcome outcome;
  } cases[] = {
      {"player.1.health", "\\x58", Outcome::kKept},
      {"player.1.health", "X", Outcome::kRefused},
      {"player.2.name", "Ro\\x07w\\x0aa\\x0dn\\x1b\\x09\\x01\\x08e\\x7f\\x1f", Outcome::kKept},
      {"player.2.name", "Ro\\x07w", Outcome::kRefused},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_set_value(image, field(c.field), c.value).outcome, c.outcome) << c.value;
}

// judge_set_value takes the bare "Bob", yet the stored name has twelve blanks up to 15 characters
// and a NUL in the sixteenth byte, which together cover the whole old name.
TEST(SetJudge, ANameIsStoredAsATypedOneIs) {
  PartyImage image = make_party_image({});
  const FieldRef name = field("player.1.name");
  const Judgement judgement = judge_set_value(image, name, "Bob");
  // Ends the test on any other outcome, since the byte check below would then mean nothing.
  ASSERT_EQ(judgement.outcome, Outcome::kAccepted);
  EXPECT_TRUE(store_field(image, name, judgement));
  // The explicit length of 16 brings the NUL into the comparison.
  EXPECT_EQ(std::string(image.players[0].name, 16), std::string("Bob            \0", 16));
}

// The cases share one image, so their order matters: the horn row clears bit 8, and the skull row
// after it expects the high byte to stay 0xFC while bit 0 goes, 0x57 to 0x56. Quest items lie low
// byte first, a location x first. The offset of player.2.type is 8 bytes before the players, one
// record of 39 bytes and 37 bytes into the next.
TEST(FieldStore, ChangesOnlyTheFieldsBytes) {
  const PartyImage before = make_party_image({});
  PartyImage image = before;
  const struct {
    const char* field;
    const char* text;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"quest.horn", "N", 0x1D2, {0x57, 0xFC}},  // bit 8 cleared, bits 1 and 10-15 kept
      {"quest.skull-of-mondain", "N", 0x1D2, {0x56, 0xFC}},
      {"supplies.location", "12G4", 0x1D4, {0x12, 0x6B}},  // the first half alone
      {"quest.moves-made", "4294967295", 0x004, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"player.2.type", "3", 0x008 + 39 + 37, {3}},
  };
  for (const auto& c : cases) {
    const FieldRef ref = field(c.field);
    std::string text = c.text;
    // A screen entry fills the field's width, so the text is widened with blanks before it is
    // judged.
    text.resize(static_cast<std::size_t>(ref.field->width), ' ');
    // "12G4" must answer true as well: a kFirstHalf judgement writes x and leaves y at 0x6B.
    EXPECT_TRUE(store_field(image, ref, judge_field(*ref.field, text))) << c.field;
    EXPECT_EQ(std::vector<std::uint8_t>(image.data() + c.offset, image.data() + c.offset + c.bytes.size()), c.bytes)
        << c.field;
  }
  // A name keeps what lay after its NUL.
  std::memcpy(image.players[3].name, "Dessa\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 16);
  // Two letters and a NUL are written, three bytes in all, so the s at index 3 and what follows
  // stay. The text is not padded here, which is why the NUL lands right after Di.
  store_field(image, field("player.4.name"), judge_field(*field("player.4.name").field, "Di"));
  EXPECT_EQ(std::string(image.players[3].name, 16),
            std::string("Di\0sa\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 16));
  // Refused and kept judgements store nothing.
  EXPECT_FALSE(store_field(image, field("player.1.strength"), judge_field(*field("player.1.strength").field, "-1")));
  // kKept means that the image already holds the value, so there is nothing to write and the
  // answer is false.
  EXPECT_FALSE(store_field(image, field("player.1.strength"), {.outcome = Outcome::kKept}));
}

// Lookup is exact, capitals included, and there is no player 9. A suggestion needs a close name:
// "strenght" is two single-letter changes from strength and "fod" one from food, while
// "strongness" is five away and gets none, as does an empty text.
TEST(FieldLookup, FindsANameOrSuggestsTheNearest) {
  EXPECT_EQ(field_name(field("spells.x-it")), "spells.x-it");
  EXPECT_FALSE(find_field("player.9.name"));
  EXPECT_FALSE(find_field("player.1.Name"));
  EXPECT_EQ(nearest_field_name("player.1.strenght"), "player.1.strength");
  EXPECT_EQ(nearest_field_name("player.1.intellegence"), "player.1.intelligence");
  EXPECT_EQ(nearest_field_name("weapons.magicsword"), "weapons.magic-sword");
  EXPECT_EQ(nearest_field_name("supplies.fod"), "supplies.food");
  EXPECT_FALSE(nearest_field_name("player.1.strongness"));
  EXPECT_FALSE(nearest_field_name(""));
}

}  // namespace
}  // namespace varnethil
