// The invented party files the tests and the demo are made from.
#include "tools/party_generator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace varnethil {
namespace {

// The search is bounded by kNameBytes, so a name that fills its field with no terminator is never
// read past its end. Code that treats the name as a C string asks this first.
bool name_has_nul(const PlayerRecord& p) { return std::memchr(p.name, 0, kNameBytes) != nullptr; }

// The supplies and every inventory count.
std::vector<unsigned> all_counts(const PartyImage& i) {
  // Virtues and gold are left out because they have limits of their own; everything gathered here
  // shares the limit of 99.
  std::vector<unsigned> counts = {i.torches.get(), i.gems.get(), i.keys.get(), i.sextants.get()};
  for (const LittleEndian16& c : i.armour_counts) counts.push_back(c.get());
  for (const LittleEndian16& c : i.weapon_counts) counts.push_back(c.get());
  for (const LittleEndian16& c : i.reagent_counts) counts.push_back(c.get());
  for (const LittleEndian16& c : i.spell_counts) counts.push_back(c.get());
  return counts;
}

TEST(PartyGenerator, TheDefaultPartyHoldsOnlyValuesTheEditorsAccept) {
  const PartyImage image = make_party_image({});
  std::set<std::string> names;
  for (const PlayerRecord& p : image.players) {
    SCOPED_TRACE(p.name);
    EXPECT_LE(p.max_hit_points.get(), 999);
    // Current hit points are held to this player's own maximum, not to the general 999: 120 of 100
    // would fail.
    EXPECT_LE(p.hit_points.get(), p.max_hit_points.get());
    EXPECT_LE(p.experience.get(), 9999);
    EXPECT_LE(p.strength.get(), 99);
    EXPECT_LE(p.dexterity.get(), 99);
    EXPECT_LE(p.intelligence.get(), 99);
    EXPECT_LE(p.magic_points.get(), 999);
    EXPECT_LE(p.weapon.get(), 15);
    EXPECT_LE(p.armour.get(), 7);
    EXPECT_LE(p.type, 7);
    EXPECT_TRUE(p.sex == kMale || p.sex == kFemale);
    EXPECT_NE(std::strchr("GDSP", p.health), nullptr);
    // An assertion that stops the test, since strlen and the loop below run until they meet a NUL.
    ASSERT_TRUE(name_has_nul(p));
    EXPECT_GT(std::strlen(p.name), 0u);
    for (const char* c = p.name; *c; ++c) EXPECT_TRUE(*c >= 32 && *c < 127);
    names.insert(p.name);
  }
  // The set drops duplicates, so two players sharing a name would leave fewer than eight.
  EXPECT_EQ(names.size(), 8u);

  EXPECT_LE(image.gold.get(), 9999);
  for (const LittleEndian16& v : image.virtues) EXPECT_LE(v.get(), 127);
  for (const unsigned c : all_counts(image)) EXPECT_LE(c, 99u);
}

TEST(PartyGenerator, EveryUninterpretedByteAndCarriedBitIsSet) {
  const PartyImage image = make_party_image({});
  for (const std::uint8_t b : image.leading) EXPECT_NE(b, 0);
  for (const std::uint8_t b : image.trailing) EXPECT_NE(b, 0);
  // The mask picks bit 1 and bits 10 to 15, and all seven must be set; the other bits are not
  // checked here.
  EXPECT_EQ(image.quest_items.get() & 0xFC02, 0xFC02);
}

// Each case pairs an option with a predicate that must fail before the option is set and hold
// after it, which ties the odd value to that option alone.
TEST(PartyGenerator, EachOddValueOptionBringsItsValue) {
  struct Case {
    const char* option;
    std::function<void(PartyOptions&)> set;
    std::function<bool(const PartyImage&)> odd;
  };
  constexpr int kOdd = 3;
  const Case cases[] = {
      {"counts over 99", [](PartyOptions& o) { o.counts_over_99 = true; },
       [](const PartyImage& i) {
         // One ordinary count is enough to fail: the option has to raise every supply and
         // inventory count to 100 or more.
         for (const unsigned c : all_counts(i))
           if (c < 100) return false;
         return true;
       }},
      {"gold over 9999", [](PartyOptions& o) { o.gold_over_9999 = true; },
       [](const PartyImage& i) { return i.gold.get() > 9999; }},
      {"virtues over 127", [](PartyOptions& o) { o.virtues_over_127 = true; },
       [](const PartyImage& i) {
         // The upper bound keeps this case apart from the next one: 128 to 999 passes here, 1000
         // only there.
         for (const LittleEndian16& v : i.virtues)
           if (v.get() <= 127 || v.get() > 999) return false;
         return true;
       }},
      {"virtues over 999", [](PartyOptions& o) { o.virtues_over_999 = true; },
       [](const PartyImage& i) {
         for (const LittleEndian16& v : i.virtues)
           if (v.get() <= 999) return false;
         return true;
       }},
      {"outside tables", [](PartyOptions& o) { o.outside_tables = true; },
       [](const PartyImage& i) {
         const PlayerRecord& p = i.players[kOdd];
         return p.weapon.get() > 15 && p.armour.get() > 7 && p.type > 7;
       }},
      {"odd sex", [](PartyOptions& o) { o.odd_sex = true; },
       [](const PartyImage& i) { return i.players[kOdd].sex != kMale && i.players[kOdd].sex != kFemale; }},
      {"odd health", [](PartyOptions& o) { o.odd_health = true; },
       [](const PartyImage& i) { return std::strchr("GDSPgdsp", i.players[kOdd].health) == nullptr; }},
      {"name without NUL", [](PartyOptions& o) { o.name_without_nul = true; },
       [](const PartyImage& i) { return !name_has_nul(i.players[kOdd]); }},
      {"name with control bytes", [](PartyOptions& o) { o.name_with_control_bytes = true; },
       [](const PartyImage& i) {
         // The control bytes go to the player after the chosen one, index 4 when kOdd is 3, so
         // this case looks at a different record from the one without a NUL.
         const PlayerRecord& p = i.players[kOdd + 1];
         // The NUL check comes first and short-circuits, because strpbrk needs a terminated
         // string.
         return name_has_nul(p) && std::strpbrk(p.name, "\x07\x0A\x0D\x1B") != nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    PartyOptions options;
    // Set before the baseline image is made, so the two images differ by the case's option only.
    options.player = kOdd;
    EXPECT_FALSE(c.odd(make_party_image(options)));
    c.set(options);
    const PartyImage image = make_party_image(options);
    EXPECT_TRUE(c.odd(image));
    // The other players keep their ordinary records.
    const PartyImage plain = make_party_image({});
    // Indices 0, 6 and 7 lie clear of both records an option may alter, 3 and 4, and must match
    // the default party byte for byte.
    for (int p : {0, 6, 7}) EXPECT_EQ(std::memcmp(&image.players[p], &plain.players[p], sizeof(PlayerRecord)), 0);
  }
}

TEST(PartyGenerator, ShortFilesAreCutAndLongFilesPaddedWithNonZeroBytes) {
  const PartyImage image = make_party_image({});
  for (const std::size_t length : {std::size_t{0}, kShortPartyLength, kPartyFileSize, kLongPartyLength}) {
    SCOPED_TRACE(length);
    PartyOptions options;
    options.file_length = length;
    const std::vector<std::uint8_t> bytes = make_party_file(options);
    // The size must be right before the loop indexes up to length. Length 0 expects an empty file
    // and skips the loop.
    ASSERT_EQ(bytes.size(), length);
    for (std::size_t k = 0; k < length; ++k) {
      if (k < kPartyFileSize)
        ASSERT_EQ(bytes[k], image.data()[k]) << k;
      else
        ASSERT_NE(bytes[k], 0) << k;
    }
  }
}

}  // namespace
}  // namespace varnethil
