/*
 * Builds a party image in memory, turns it into file bytes and writes them, the writing step
 * calling the byte step and that one the image step. Formulas of the player number fill the
 * records first, and options then overwrite single fields of a chosen player. Gold, virtues and
 * counts are reached through the field descriptions, so their limits come from there. Nothing is
 * kept between calls.
 */
#include "tools/party_generator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fields/field_lookup.h"
#include "fields/field_store.h"

namespace varnethil {

const char* const kGeneratedNames[kPlayerCount] = {"Aldric", "Brenna",  "Corvin", "Dessa",
                                                   "Elowen", "Fenwick", "Gisela", "Hollis"};

namespace {

// 16 characters: fills the name with no room for a NUL.
constexpr char kFullLengthName[kNameBytes + 1] = "Maximilian Stark";
// Bell, line feed, carriage return, escape, tab, backspace and others.
constexpr char kControlName[kNameBytes] = {'R',    'o',    '\x07', 'w',    '\x0A', 'a',    '\x0D', 'n',
                                           '\x1B', '\x09', '\x01', '\x08', 'e',    '\x7F', '\x1F', '\0'};

void fill_player(PlayerRecord& p, int i) {
  p.max_hit_points.set(static_cast<std::uint16_t>(200 + 90 * i));  // 200-830
  // Works out as 200 + 75 * i, so hit points never pass the maximum: player 0 has 200 of 200,
  // player 7 has 725 of 830.
  p.hit_points.set(static_cast<std::uint16_t>(200 + 90 * i - 15 * i));
  p.experience.set(static_cast<std::uint16_t>(37 + 1250 * i));  // up to 8787
  p.strength.set(static_cast<std::uint16_t>(12 + 11 * i));      // up to 89
  p.dexterity.set(static_cast<std::uint16_t>(99 - 9 * i));
  p.intelligence.set(static_cast<std::uint16_t>(5 + 13 * i));
  p.magic_points.set(static_cast<std::uint16_t>(20 * i * i));  // up to 980
  p.unknown.set(static_cast<std::uint16_t>(1 + 9000 * i));
  p.weapon.set(static_cast<std::uint16_t>((2 * i + 1) % 16));
  p.armour.set(static_cast<std::uint16_t>(i));
  // strncpy below writes at most 15 bytes, so this clearing is what ensures a NUL in the
  // sixteenth.
  std::memset(p.name, 0, sizeof p.name);
  std::strncpy(p.name, kGeneratedNames[i], kNameBytes - 1);
  p.sex = i % 2 == 0 ? kMale : kFemale;
  p.type = static_cast<std::uint8_t>(7 - i);
  p.health = static_cast<std::uint8_t>("GDSPGGSG"[i]);
}

// Count j of all the counts in image order: within the range normally, else
// the smallest refused value, the largest stored one and values between.
std::uint32_t count_value(int j, bool over_range, std::uint32_t high) {
  if (!over_range) return (7 * static_cast<std::uint32_t>(j) + 3) % (high + 1);
  switch (j % 3) {
    case 0: return high + 1;
    case 1: return 65535;
    // The remainder keeps this within 16 bits: with high 99, j 2 gives 100 + 1994 = 2094, and no j
    // passes 60099.
    default: return high + 1 + (997 * static_cast<std::uint32_t>(j)) % 60000;
  }
}

// The higher option wins when both are set. Even places get the smallest value of the range, odd
// ones step down from its top: 65535, 61535, 57535, 53535, or 999, 899, 799, 699. i must stay
// below 8, the length of the table.
std::uint32_t virtue_value(int i, const PartyOptions& options, std::uint32_t high) {
  if (options.virtues_over_999) return i % 2 == 0 ? 1000 : static_cast<std::uint32_t>(65535 - 4000 * (i / 2));
  if (options.virtues_over_127) return i % 2 == 0 ? high + 1 : static_cast<std::uint32_t>(999 - 100 * (i / 2));
  static constexpr std::uint16_t kVirtues[8] = {5, 22, 39, 56, 73, 90, 107, 127};
  return kVirtues[i];
}

// Passes the value on as accepted without judging it here, so over-range values take the same path
// as ordinary ones.
void set_value(PartyImage& image, FieldRef ref, std::uint32_t value) {
  store_field(image, ref, {.outcome = Judgement::Outcome::kAccepted, .value = value});
}

// The two-byte counts of the count screens and the supplies screen: the
// number fields whose range is a count's.
bool is_count(const Field& field) {
  return field.screen != FieldScreen::kPlayer && field.kind == FieldKind::kNumber && field.high == 99;
}

}  // namespace

PartyImage make_party_image(const PartyOptions& options) {
  PartyImage image{};
  const std::uint8_t leading[4] = {0x4C, 0x0A, 0x7E, 0x01};
  std::memcpy(image.leading, leading, sizeof leading);
  image.moves_made.set(987654);
  for (int i = 0; i < kPlayerCount; ++i) fill_player(image.players[i], i);

  // Clamped so that a number outside 0-7 still picks a record: -1 gives 0 and 12 gives 7.
  const int odd = std::clamp(options.player, 0, kPlayerCount - 1);
  PlayerRecord& chosen = image.players[odd];
  if (options.outside_tables) {
    chosen.weapon.set(65535);
    chosen.armour.set(8);
    chosen.type = 255;
  }
  if (options.odd_sex) chosen.sex = 0x00;
  if (options.odd_health) chosen.health = 'X';
  if (options.name_without_nul) std::memcpy(chosen.name, kFullLengthName, kNameBytes);
  if (options.name_with_control_bytes)
    std::memcpy(image.players[(odd + 1) % kPlayerCount].name, kControlName, kNameBytes);

  image.food.set(123456);
  const FieldRef gold = *find_field("supplies.gold");
  set_value(image, gold, options.gold_over_9999 ? gold.field->high + 1 : 4321);
  int virtue = 0;
  for (const Field& field : screen_fields(FieldScreen::kQuest))
    if (field.kind == FieldKind::kNumber && field.size == 2)
      set_value(image, {&field}, virtue_value(virtue++, options, field.high));

  std::vector<FieldRef> counts;
  for (const FieldRef& ref : all_fields())
    if (is_count(*ref.field)) counts.push_back(ref);
  // j has to follow the place in the image, not the order of all_fields(), or the values would
  // land on other counts.
  std::sort(counts.begin(), counts.end(),
            [](const FieldRef& a, const FieldRef& b) { return image_offset(a) < image_offset(b); });
  int j = 0;
  for (const FieldRef& ref : counts) set_value(image, ref, count_value(j++, options.counts_over_99, ref.field->high));

  // Bits 0, 2, 4, 6, 8 edited; bit 1 and bits 10-15 carried through.
  image.quest_items.set(0xFC02 | 0x0155);
  image.location_x = 0x56;
  image.location_y = 0x6B;
  image.stones = 0x2D;
  image.runes = 0xB3;
  for (std::size_t k = 0; k < sizeof image.trailing; ++k)
    image.trailing[k] = static_cast<std::uint8_t>(0x11 * (k % 15 + 1) + k);
  return image;
}

std::vector<std::uint8_t> make_party_file(const PartyOptions& options) {
  const PartyImage image = make_party_image(options);
  std::vector<std::uint8_t> bytes(image.data(), image.data() + kPartyFileSize);
  bytes.resize(options.file_length);
  // resize alone pads with zeros; this overwrites them with 1-255, byte 502 getting 14 + 1 = 15. A
  // file_length at or below the image size skips the loop.
  for (std::size_t k = kPartyFileSize; k < options.file_length; ++k)
    bytes[k] = static_cast<std::uint8_t>((k * 31 + 7) % 255 + 1);
  return bytes;
}

bool write_party_file(const std::string& path, const PartyOptions& options) {
  const std::vector<std::uint8_t> bytes = make_party_file(options);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose may change errno, so the write's value is kept and put back. The close runs even after
  // a failed write, and its own failure counts too, since buffered bytes may reach the file only
  // then.
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) errno = write_error;
  return written && closed;
}

}  // namespace varnethil
