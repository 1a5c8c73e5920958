/*
 * Lays out the player sheet as constant data: a place and print format per field, and for the
 * three choices an option box with its names. Each format must suit the kind of the field at the
 * same index: %s for a name or choice, %c for a letter, %5u for a number.
 */
#include "editors/player_fields.h"

namespace varnethil {
namespace {

// A column lists eight entries, so weapons 0-7 and 8-15 take one each; %2d lines up 8 and 9 with
// 10-15.
constexpr OptionColumn kWeaponColumns[] = {{23, "%d. %s", 0}, {40, "%2d. %s", 8}};
constexpr OptionColumn kArmourColumns[] = {{32, "%d. %s", 0}};
constexpr OptionColumn kTypeColumns[] = {{34, "%d. %s", 0}};

constexpr OptionBox kWeaponBox{7, 21, 18, 59, &weapon_names, kWeaponColumns};
constexpr OptionBox kArmourBox{7, 30, 18, 50, &armour_names, kArmourColumns};
constexpr OptionBox kTypeBox{7, 32, 18, 48, &type_names, kTypeColumns};

}  // namespace

// In the order of the player rows of the field table.
constinit const std::array<PlayerFieldLayout, kPlayerFieldCount> player_layout = {{
    {.sheet = {5, 1, "Player name:  %-16s"}},
    {.sheet = {7, 1, "Hit Points:   %5u"}},
    {.sheet = {8, 1, "Max HP:       %5u"}},
    {.sheet = {9, 1, "Experience:   %5u"}},
    {.sheet = {10, 1, "Strength:     %5u"}},
    {.sheet = {11, 1, "Dexterity:    %5u"}},
    {.sheet = {12, 1, "Intellegence: %5u"}},
    {.sheet = {13, 1, "Magic Points: %5u"}},
    {.sheet = {7, 41, "Unknown:      %5u"}},
    {.sheet = {8, 41, "Weapon:       %-13s"}, .box = &kWeaponBox},
    {.sheet = {9, 41, "Armour:       %-12s"}, .box = &kArmourBox},
    {.sheet = {10, 41, "Sex:          %c"}},
    {.sheet = {11, 41, "Type:         %-9s"}, .box = &kTypeBox},
    {.sheet = {12, 41, "Health:       %c"}},
}};

}  // namespace varnethil
