// The screens and a value given from outside judge a field's text alike:
// for every field of the table and a set of texts, typing the text into the
// field on its screen (over the headless backend) and judging it as a set
// value give the same verdict and the same bytes. Where they differ on
// purpose (set takes a value whole, as a script means it), the cases below
// say so.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editors/editors.h"
#include "fields/field_store.h"
#include "fields/field_text.h"
#include "fields/set_judge.h"
#include "support/test_app.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::TestApp;

struct ScreenRun {
  PartyImage image;
  bool changes_made;
  int tones;
};

// Opens the field's screen on `image`, reaches the field, types `text`
// (nothing for an Enter without typing) and presses Enter.
ScreenRun type_on_screen(const PartyImage& image, FieldRef ref, const std::string& text) {
  TestApp t;
  t.party.image = image;
  const Field& field = *ref.field;
  const std::span<const Field> rows = screen_fields(field.screen);
  const int index = static_cast<int>(ref.field - rows.data());
  void (*editor)(App&) = nullptr;
  switch (field.screen) {
    case FieldScreen::kPlayer: editor = edit_player_stats; break;
    case FieldScreen::kArmour: editor = edit_armour; break;
    case FieldScreen::kWeapons: editor = edit_weapons; break;
    case FieldScreen::kSpells: editor = edit_spells; break;
    case FieldScreen::kReagents: editor = edit_reagents; break;
    case FieldScreen::kQuest: editor = edit_quest_items; break;
    case FieldScreen::kSupplies: editor = edit_other_items; break;
  }
  if (field.screen == FieldScreen::kPlayer) {
    // The player editor moves on only by Enter, which keeps each value.
    t.backend.type(std::to_string(ref.player + 1)).press(keys::enter);
    for (int i = 0; i < index; ++i) t.backend.press(keys::enter);
  } else {
    for (int i = 0; i < index; ++i) t.backend.press(keys::down);
  }
  t.backend.type(text).press(keys::enter);
  t.run_until_script_ends([&] { editor(t.app); });
  return {t.party.image, t.party.changes_made, static_cast<int>(t.backend.tones().size())};
}

// The counts refuse without a tone; every other screen sounds one, and no
// key before the entry sounds any.
bool accepted_on_screen(FieldRef ref, const ScreenRun& run) {
  switch (ref.field->screen) {
    case FieldScreen::kArmour:
    case FieldScreen::kWeapons:
    case FieldScreen::kSpells:
    case FieldScreen::kReagents: return run.changes_made;
    default: return run.tones == 0;
  }
}

PartyImage set_on(const PartyImage& image, FieldRef ref, const Judgement& judgement) {
  PartyImage after = image;
  if (judgement.accepted()) store_field(after, ref, judgement);
  return after;
}

// A number's text that is not decimal digits alone: the screen reads a
// number out of it, set refuses it.
bool no_number_for_set(const Field& field, const std::string& text) {
  return (field.kind == FieldKind::kNumber || field.kind == FieldKind::kChoice) &&
         text.find_first_not_of("0123456789") != std::string::npos;
}

// In range, out of range, letters, blank, a sign, an exponent; the ones
// wider than the field are left out.
std::vector<std::string> texts_for(const Field& field) {
  std::vector<std::string> texts;
  switch (field.kind) {
    case FieldKind::kNumber:
    case FieldKind::kChoice:
      texts = {"0",
               std::to_string(field.high),
               std::to_string(field.high / 2),
               std::to_string(field.high + 1ull),
               "-1",
               "ab",
               " ",
               "  3",
               "+5",
               "-0",
               "+",
               "1e1",
               "2E2",
               "1d3",
               "e5",
               "12.9",
               ".5"};
      break;
    case FieldKind::kName: texts = {"Bob", " ", "-1", "1e3", "+", "x y", "Zed 15 chars ok", "a~b"}; break;
    case FieldKind::kLetter: texts = {"M", "m", "F", "f", "G", "g", "d", "S", "p", "x", " ", "-", "1", "+"}; break;
    case FieldKind::kYesNo: texts = {"Y", "y", "N", "n", "x", " ", "-", "1"}; break;
    case FieldKind::kLocation: texts = {"1a2b", "FFFF", "0000", "G123", "    ", "-1", "+1ab", "e5AB"}; break;
  }
  std::erase_if(texts, [&](const std::string& t) { return t.size() > static_cast<std::size_t>(field.width); });
  return texts;
}

TEST(ScreenAndSet, EveryFieldAndTextGetTheSameVerdictAndBytes) {
  const PartyImage image = make_party_image({});
  for (const FieldRef& ref : all_fields()) {
    for (const std::string& text : texts_for(*ref.field)) {
      if (no_number_for_set(*ref.field, text)) continue;  // differs on purpose: see below
      SCOPED_TRACE(field_name(ref) + "=" + text);
      const ScreenRun screen = type_on_screen(image, ref, text);
      const Judgement set = judge_set_value(image, ref, text);
      EXPECT_EQ(accepted_on_screen(ref, screen), set.accepted()) << set.reason;
      EXPECT_EQ(std::memcmp(screen.image.data(), set_on(image, ref, set).data(), kPartyFileSize), 0);
    }
  }
}

// Differs on purpose: the screen reads a number out of any text (blank as
// 0, "1e1" as 10, "12.9" as 12, "+5" as 5); set takes decimal digits alone
// and refuses the rest.
TEST(ScreenAndSet, ANumberTheScreenReadsOutOfOtherTextIsRefusedBySet) {
  const PartyImage image = make_party_image({});
  for (const FieldRef& ref : all_fields()) {
    for (const std::string& text : texts_for(*ref.field)) {
      if (!no_number_for_set(*ref.field, text)) continue;
      SCOPED_TRACE(field_name(ref) + "=" + text);
      const Judgement set = judge_set_value(image, ref, text);
      EXPECT_EQ(set.outcome, Judgement::Outcome::kRefused);
      EXPECT_EQ(set.reason, "is not a number");
      std::string typed = text;
      typed.resize(static_cast<std::size_t>(ref.field->width), ' ');
      const ScreenRun screen = type_on_screen(image, ref, text);
      EXPECT_EQ(
          std::memcmp(screen.image.data(), set_on(image, ref, judge_field(*ref.field, typed)).data(), kPartyFileSize),
          0);
    }
  }
  const FieldRef strength = screen_field(FieldScreen::kPlayer, 4);
  EXPECT_EQ(stored_value(type_on_screen(image, strength, "1e1").image, strength), 10u);
}

// Differs on purpose: the screen keeps the first WIDTH characters of an
// over-wide number (the rest sound the tone); set reads all its digits, so
// "000001" is 1 in a field five wide.
TEST(ScreenAndSet, ANumberWiderThanItsFieldIsReadWholeBySet) {
  const PartyImage image = make_party_image({});
  for (const FieldRef& ref : all_fields()) {
    if (ref.field->kind != FieldKind::kNumber && ref.field->kind != FieldKind::kChoice) continue;
    SCOPED_TRACE(field_name(ref));
    const std::string wide = std::string(static_cast<std::size_t>(ref.field->width), '0') + "1";
    const Judgement set = judge_set_value(image, ref, wide);
    EXPECT_EQ(set.outcome, Judgement::Outcome::kAccepted);
    EXPECT_EQ(set.value, 1u);
    const ScreenRun screen = type_on_screen(image, ref, wide);
    EXPECT_EQ(stored_value(screen.image, ref), 0u);
  }
}

// Differs on purpose: the screen keeps the first WIDTH characters of any
// other over-wide text; set refuses it, a name as wider than the field, a
// letter, Y or N or a location with the reason a wrong character gets.
TEST(ScreenAndSet, AnOverWideTextIsCutOnTheScreenAndRefusedBySet) {
  const PartyImage image = make_party_image({});
  for (const FieldRef& ref : all_fields()) {
    const Field& field = *ref.field;
    std::string wide;
    std::string reason = judge_set_value(image, ref, "?").reason;
    switch (field.kind) {
      case FieldKind::kName:
        wide = "Sixteen letters!";
        reason = "is wider than 15 characters";
        break;
      case FieldKind::kLetter: wide = std::string(2, field.letters[0].letter); break;
      case FieldKind::kYesNo: wide = "YN"; break;
      case FieldKind::kLocation: wide = "1A2B3"; break;
      case FieldKind::kNumber:
      case FieldKind::kChoice: continue;
    }
    SCOPED_TRACE(field_name(ref));
    const std::string cut = wide.substr(0, static_cast<std::size_t>(field.width));
    const Judgement set = judge_set_value(image, ref, wide);
    EXPECT_EQ(set.outcome, Judgement::Outcome::kRefused);
    EXPECT_EQ(set.reason, reason);
    const Judgement set_cut = judge_set_value(image, ref, cut);
    EXPECT_TRUE(set_cut.accepted()) << cut;
    const ScreenRun screen = type_on_screen(image, ref, wide);
    EXPECT_EQ(std::memcmp(screen.image.data(), set_on(image, ref, set_cut).data(), kPartyFileSize), 0);
  }
}

// Differs on purpose: a location whose last two characters are no
// hexadecimal digits keeps its new x on the screen; set refuses it whole.
TEST(ScreenAndSet, AHalfGoodLocationKeepsItsXOnTheScreenOnly) {
  const PartyImage image = make_party_image({});
  const FieldRef location = all_fields().back();
  for (const std::string text : {"12G4", "1e3", "ab", "7F- "}) {
    SCOPED_TRACE(text);
    const Judgement set = judge_set_value(image, location, text);
    EXPECT_EQ(set.outcome, Judgement::Outcome::kRefused);
    EXPECT_EQ(set.reason, "is not four hexadecimal digits");
    std::string typed = text;
    typed.resize(4, ' ');
    PartyImage half = image;
    store_field(half, location, judge_field(*location.field, typed));
    const ScreenRun screen = type_on_screen(image, location, text);
    EXPECT_EQ(screen.tones, 1);
    EXPECT_EQ(std::memcmp(screen.image.data(), half.data(), kPartyFileSize), 0);
    EXPECT_NE(std::memcmp(half.data(), image.data(), kPartyFileSize), 0);
  }
}

// Differs on purpose from typing: a stored value only a file brings, given
// as it prints, is kept by set, as an Enter without typing keeps it on every
// screen.
TEST(ScreenAndSet, TheStoredOddValueIsKeptByBoth) {
  PartyOptions options;
  options.counts_over_99 = options.gold_over_9999 = options.virtues_over_999 = options.outside_tables = true;
  options.odd_sex = options.odd_health = options.name_without_nul = options.name_with_control_bytes = true;
  const PartyImage image = make_party_image(options);
  for (const FieldRef& ref : all_fields()) {
    SCOPED_TRACE(field_name(ref));
    const std::string printed = print_value(image, ref);
    EXPECT_EQ(judge_set_value(image, ref, printed).outcome, Judgement::Outcome::kKept) << printed;
    const ScreenRun screen = type_on_screen(image, ref, "");
    EXPECT_EQ(std::memcmp(screen.image.data(), image.data(), kPartyFileSize), 0);
  }
}

}  // namespace
}  // namespace varnethil
