#include "editors/player_fields.h"

namespace varnethil {
namespace {

constexpr OptionColumn kWeaponColumns[] = {{23, "%d. %s", 0}, {40, "%2d. %s", 8}};
constexpr OptionColumn kArmourColumns[] = {{32, "%d. %s", 0}};
constexpr OptionColumn kTypeColumns[] = {{34, "%d. %s", 0}};

constexpr OptionBox kWeaponBox{7, 21, 18, 59, &weapon_names, kWeaponColumns};
constexpr OptionBox kArmourBox{7, 30, 18, 50, &armour_names, kArmourColumns};
constexpr OptionBox kTypeBox{7, 32, 18, 48, &type_names, kTypeColumns};

constexpr LetterCode kSexLetters[] = {{'M', kMale}, {'F', kFemale}};
constexpr LetterCode kHealthLetters[] = {{'G', 'G'}, {'D', 'D'}, {'S', 'S'}, {'P', 'P'}};

constexpr PlayerField number(const char* prompt, U16 PlayerRecord::*word, std::int64_t high, SheetLine sheet) {
  return {.prompt = prompt,
          .width = 5,
          .kind = FieldKind::kNumber,
          .sheet = sheet,
          .target = {.word = word},
          .value_format = "%-5u",
          .low = 0,
          .high = high};
}

constexpr PlayerField choice(const char* prompt, FieldTarget target, std::int64_t high, const NameTable& names,
                             const OptionBox& box, SheetLine sheet) {
  return {.prompt = prompt,
          .width = 2,
          .kind = FieldKind::kChoice,
          .sheet = sheet,
          .target = target,
          .value_format = "%-2u",
          .low = 0,
          .high = high,
          .names = &names,
          .box = &box};
}

constexpr PlayerField letter(const char* prompt, std::uint8_t PlayerRecord::*byte, std::span<const LetterCode> letters,
                             bool shows_unknown_byte, SheetLine sheet) {
  return {.prompt = prompt,
          .width = 1,
          .kind = FieldKind::kLetter,
          .sheet = sheet,
          .target = {.byte = byte},
          .letters = letters,
          .shows_unknown_byte = shows_unknown_byte};
}

}  // namespace

constinit const std::array<PlayerField, kPlayerFieldCount> player_fields = {{
    {.prompt = "Enter player name (15 chars)\n>",
     .width = 15,
     .kind = FieldKind::kName,
     .sheet = {5, 1, "Player name:  %-16s"},
     .value_format = "%-15s"},
    number("Enter player Hit Points (0-999)\n>", &PlayerRecord::hit_points, 999, {7, 1, "Hit Points:   %5u"}),
    number("Enter player MAX Hit Points (0-999)\n>", &PlayerRecord::max_hit_points, 999, {8, 1, "Max HP:       %5u"}),
    number("Enter player Experience (0-9999)\n>", &PlayerRecord::experience, 9999, {9, 1, "Experience:   %5u"}),
    number("Enter player Strength (0-99)\n>", &PlayerRecord::strength, 99, {10, 1, "Strength:     %5u"}),
    number("Enter player Dexterity (0-99)\n>", &PlayerRecord::dexterity, 99, {11, 1, "Dexterity:    %5u"}),
    number("Enter player Intelligence (0-99)\n>", &PlayerRecord::intelligence, 99, {12, 1, "Intellegence: %5u"}),
    number("Enter player Magic (0-999)\n>", &PlayerRecord::magic_points, 999, {13, 1, "Magic Points: %5u"}),
    number("Enter player Unknown (0-65535)\n>", &PlayerRecord::unknown, 65535, {7, 41, "Unknown:      %5u"}),
    choice("Enter player Weapon (0-15)\n>", {.word = &PlayerRecord::weapon}, 15, weapon_names, kWeaponBox,
           {8, 41, "Weapon:       %-13s"}),
    choice("Enter player Armour (0-7)\n>", {.word = &PlayerRecord::armour}, 7, armour_names, kArmourBox,
           {9, 41, "Armour:       %-12s"}),
    letter("Enter player Sex (M/F)\n>", &PlayerRecord::sex, kSexLetters, false, {10, 41, "Sex:          %c"}),
    choice("Enter player Type (0-7)\n>", {.byte = &PlayerRecord::type}, 7, type_names, kTypeBox,
           {11, 41, "Type:         %-9s"}),
    letter("Enter player Health (G/D/S/P)\n>", &PlayerRecord::health, kHealthLetters, true,
           {12, 41, "Health:       %c"}),
}};

}  // namespace varnethil
