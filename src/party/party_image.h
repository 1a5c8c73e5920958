#pragma once
// The 502-byte image of party.sav, byte for byte the file. Every field is an
// array of bytes, so the layout has no padding and the offsets below are the
// file's own; multi-byte integers are little-endian and unsigned.

#include <cstddef>
#include <cstdint>

namespace varnethil {

// A little-endian unsigned integer of N bytes, stored as bytes.
template <int N, typename T>
struct LittleEndian {
  std::uint8_t bytes[N];

  T get() const {
    T value = 0;
    for (int i = N - 1; i >= 0; --i) value = static_cast<T>((value << 8) | bytes[i]);
    return value;
  }
  void set(T value) {
    for (int i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  }
};
using LittleEndian16 = LittleEndian<2, std::uint16_t>;
using LittleEndian32 = LittleEndian<4, std::uint32_t>;

constexpr int kPlayerCount = 8;
constexpr int kNameBytes = 16;  // at most 15 characters and a NUL

struct PlayerRecord {
  LittleEndian16 hit_points;
  LittleEndian16 max_hit_points;
  LittleEndian16 experience;
  LittleEndian16 strength;
  LittleEndian16 dexterity;
  LittleEndian16 intelligence;
  LittleEndian16 magic_points;
  LittleEndian16 unknown;
  LittleEndian16 weapon;
  LittleEndian16 armour;
  char name[kNameBytes];
  std::uint8_t sex;  // kMale or kFemale
  std::uint8_t type;
  std::uint8_t health;  // 'G', 'D', 'S' or 'P'
};

constexpr std::uint8_t kMale = 0x0B;
constexpr std::uint8_t kFemale = 0x0C;

struct PartyImage {
  std::uint8_t leading[4];  // not interpreted; carried through
  LittleEndian32 moves_made;
  PlayerRecord players[kPlayerCount];
  LittleEndian32 food;
  LittleEndian16 gold;
  LittleEndian16 virtues[8];
  LittleEndian16 torches;
  LittleEndian16 gems;
  LittleEndian16 keys;
  LittleEndian16 sextants;
  LittleEndian16 armour_counts[8];
  LittleEndian16 weapon_counts[16];
  LittleEndian16 reagent_counts[8];
  LittleEndian16 spell_counts[26];
  LittleEndian16 quest_items;  // bit 0 and bits 2-9 edited; the rest carried through
  std::uint8_t location_x;
  std::uint8_t location_y;
  std::uint8_t stones;        // bit i = stone colour i
  std::uint8_t runes;         // bit i = rune of virtue i
  std::uint8_t trailing[30];  // not interpreted; carried through

  std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(this); }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(this); }
};

constexpr std::size_t kPartyFileSize = 502;

static_assert(sizeof(PlayerRecord) == 39);
static_assert(offsetof(PlayerRecord, weapon) == 16);
static_assert(offsetof(PlayerRecord, armour) == 18);
static_assert(offsetof(PlayerRecord, name) == 20);
static_assert(offsetof(PlayerRecord, sex) == 36);
static_assert(offsetof(PlayerRecord, type) == 37);
static_assert(offsetof(PlayerRecord, health) == 38);

static_assert(sizeof(PartyImage) == kPartyFileSize);
static_assert(offsetof(PartyImage, moves_made) == 0x004);
static_assert(offsetof(PartyImage, players) == 0x008);
static_assert(offsetof(PartyImage, food) == 0x140);
static_assert(offsetof(PartyImage, gold) == 0x144);
static_assert(offsetof(PartyImage, virtues) == 0x146);
static_assert(offsetof(PartyImage, torches) == 0x156);
static_assert(offsetof(PartyImage, gems) == 0x158);
static_assert(offsetof(PartyImage, keys) == 0x15A);
static_assert(offsetof(PartyImage, sextants) == 0x15C);
static_assert(offsetof(PartyImage, armour_counts) == 0x15E);
static_assert(offsetof(PartyImage, weapon_counts) == 0x16E);
static_assert(offsetof(PartyImage, reagent_counts) == 0x18E);
static_assert(offsetof(PartyImage, spell_counts) == 0x19E);
static_assert(offsetof(PartyImage, quest_items) == 0x1D2);
static_assert(offsetof(PartyImage, location_x) == 0x1D4);
static_assert(offsetof(PartyImage, location_y) == 0x1D5);
static_assert(offsetof(PartyImage, stones) == 0x1D6);
static_assert(offsetof(PartyImage, runes) == 0x1D7);
static_assert(offsetof(PartyImage, trailing) == 0x1D8);

// The image and its change flag: the one shared data structure.
struct Party {
  PartyImage image{};  // zero until loaded
  bool changes_made = false;
};

}  // namespace varnethil
