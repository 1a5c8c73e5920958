#pragma once
// Every field the screens edit, one row each: its screen, its name, its
// words, its kind and width, what it accepts, and its place in the image. The screens, the print and set forms, the
// tests and the tools all walk this one table. Rows stand in screen order: the menu's order, then each screen's own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "party/name_tables.h"
#include "party/party_image.h"

namespace varnethil {

// The screens that edit fields, in menu order. A player field stands once in
// the table and names a field of each of the eight players.
enum class FieldScreen { kPlayer, kArmour, kWeapons, kSpells, kReagents, kQuest, kSupplies };
inline constexpr int kFieldScreenCount = static_cast<int>(FieldScreen::kSupplies) + 1;

enum class FieldKind {
  kName,      // any text of up to 15 characters
  kNumber,    // a decimal number within a range
  kChoice,    // a number within a range that indexes a name table
  kLetter,    // one of a few letters, each standing for a byte
  kYesNo,     // Y or N: one bit
  kLocation,  // four hexadecimal digits: two bytes, x then y
};

// A letter a letter field accepts and the byte it stores for it.
struct LetterCode {
  char letter;
  std::uint8_t byte;
};

struct Field {
  FieldScreen screen;
  // The field's part of its name, which scripts use: it stays the same
  // whatever the screen calls the field.
  const char* name;
  // The screen's own words for the field: what the prompt of a player field
  // asks for, the label of a quest or supplies cell; "%s" stands for entry
  // `entry` of `names`, which alone labels a count.
  const char* words = "%s";
  const NameTable* names = nullptr;
  int entry = 0;
  FieldKind kind;
  int width;
  std::uint32_t low = 0, high = 0;        // number, choice
  std::span<const LetterCode> letters{};  // letter
  // Letter fields: whether a stored byte no letter stands for starts the
  // field as itself, or leaves it blank (the sex byte's codes are no letters).
  bool starts_from_odd_byte = false;
  // Where the value lives: `size` little-endian bytes at `offset` (in the
  // record for a player field, in the image otherwise), or bit `bit` of them.
  std::size_t offset;
  int size;
  int bit = -1;
};

// One field of the image: a row, and for a player field the player (0-7).
struct FieldRef {
  const Field* field;
  int player = 0;

  friend bool operator==(const FieldRef&, const FieldRef&) = default;
};

extern const std::span<const Field> field_rows;

// The rows of one screen, in its order.
std::span<const Field> screen_fields(FieldScreen screen);
// The screen's row of that name ("food" on the supplies screen), which the
// screen has.
const Field& screen_row(FieldScreen screen, std::string_view name);
// Field `index` of a screen; on the player screen, that of `player`.
FieldRef screen_field(FieldScreen screen, int index, int player = 0);

// Every field of the image in screen order: the eight players' fields,
// player by player, then each other screen's.
constexpr std::size_t kPlayerFieldCount = 14;
std::span<const FieldRef> all_fields();

// The field's words with any name filled in, as the screen shows them.
std::string field_words(const Field& field);

// The range of a number or a choice as the screens state it: "0-99".
std::string field_range(const Field& field);

// SCREEN.FIELD: "player.3.intelligence", "weapons.magic-sword".
std::string field_name(FieldRef ref);

std::size_t image_offset(FieldRef ref);

// The stored value of every kind but a name: the number, the byte, the bit
// (0 or 1), or a location as x * 256 + y.
std::uint32_t stored_value(const PartyImage& image, FieldRef ref);

// A player's name up to its NUL; all 16 bytes when it has none.
std::string stored_name(const PartyImage& image, FieldRef ref);

// Whether the stored value is one no entry could give, so only a file
// brings it: a number outside its range, a byte no letter stands for (a
// lower-case letter counts as its upper-case one).
bool stored_value_is_odd(const PartyImage& image, FieldRef ref);

// The letter a letter field shows for a stored byte; nothing for a byte no
// letter stands for.
const LetterCode* letter_for(const Field& field, std::uint32_t byte);

}  // namespace varnethil
