/*
 * Keeps the names in constant arrays of equal slots and describes each array to its users by first
 * byte, row count and stride. A lookup is then plain arithmetic: armour 3 starts at byte 3 * 12 =
 * 36, "Chain Mail". The order of the rows is the meaning of the indices in the party image, so a
 * row moved here renames what existing files hold.
 */
#include "party/name_tables.h"

namespace varnethil {
namespace {

// Each row is one slot; the compiler pads every name with NULs to the slot.
const char kWeapons[16][13] = {"Hands",       "Staff",     "Dagger",     "Sling",       "Mace",    "Axe",
                               "Sword",       "Bow",       "Crossbow",   "Flaming Oil", "Halberd", "Magic Axe",
                               "Magic Sword", "Magic Bow", "Magic Wand", "Mystic Sword"};
const char kArmour[8][12] = {"Skin",       "Cloth",       "Leather",     "Chain Mail",
                             "Plate Mail", "Magic Chain", "Magic Plate", "Mystic Robe"};
const char kTypes[8][9] = {"Mage", "Bard", "Fighter", "Druid", "Tinker", "Paladin", "Ranger", "Shepherd"};
const char kReagents[8][12] = {"Sulfur Ash", "Ginseng",     "Garlic",     "Spider Silk",
                               "Blood Moss", "Black Pearl", "Nightshade", "Mandrake"};
// One spell for each letter from A to Z, so the row is the letter's distance from 'A': 'M' gives
// row 12.
const char kSpells[26][11] = {"Awaken", "Blink",   "Cure",      "Dispell",   "Energy", "Fireball",   "Gate",
                              "Heal",   "Iceball", "Jinx",      "Kill",      "Light",  "Magic Misl", "Negate",
                              "Open",   "Protect", "Quickness", "Resurrect", "Sleep",  "Tremor",     "Undead",
                              "View",   "Winds",   "X-it",      "Y-up",      "Z-down"};
const char kVirtues[8][13] = {"Honesty",   "Compassion", "Valor",        "Justice",
                              "Sacrifice", "Honor",      "Spirituality", "Humility"};
const char kStones[8][7] = {"Blue", "Yellow", "Red", "Green", "Orange", "Purple", "White", "Black"};

// Count and stride are deduced from the array's type, so they follow any change to its bounds.
template <std::size_t N, std::size_t S>
constexpr NameTable table(const char (&slots)[N][S]) {
  return NameTable{&slots[0][0], N, S};
}

}  // namespace

const NameTable weapon_names = table(kWeapons);
const NameTable armour_names = table(kArmour);
const NameTable type_names = table(kTypes);
const NameTable reagent_names = table(kReagents);
const NameTable spell_names = table(kSpells);
const NameTable virtue_names = table(kVirtues);
const NameTable stone_names = table(kStones);

}  // namespace varnethil
