#pragma once
// How to reach every screen the program shows, for the tests and the picture
// tool: the menu, the screens its entries open and the screens reached within
// another. A row gives the screen's one name, for its picture
// (docs/screens/NAME.svg) and its golden capture (tests/e2e/golden/NAME.txt);
// the menu entry that opens it, known by the entry's procedure; the keys that
// reach it; and a text it shows once it waits for a key.

#include <string>
#include <string_view>
#include <vector>

#include "menu/menu_entries.h"

namespace varnethil {

struct WalkRow {
  const char* name;
  // The procedure of the menu entry that opens the screen; none for the menu
  // itself and for a screen reached within another.
  void (*opened_by)(App& app) = nullptr;
  // Where the keys below start: the screen of that row, else the menu.
  const char* from = nullptr;
  // Key words (tools/screen_walk/key_words.h). In a row opened by an entry
  // they come before the entry is chosen and leave the menu shown afresh.
  const char* keys = "";
  const char* shown;
};

inline constexpr WalkRow walk_rows[] = {
    {.name = "menu", .shown = "Hit ENTER to select"},
    {.name = "player_selection", .opened_by = edit_player_stats, .shown = "Select player to edit:0"},
    {.name = "player_sheet", .from = "player_selection", .keys = "1 Enter", .shown = "Enter player name (15 chars)"},
    // The player editor asks name, hit points, max HP, experience, strength,
    // dexterity, intelligence, magic, unknown, weapon, armour, sex, type,
    // health; Enter keeps a stored value.
    {.name = "weapon_box", .from = "player_sheet", .keys = "Enter*9 Tab", .shown = " Hit any key "},
    {.name = "armour_box", .from = "player_sheet", .keys = "Enter*10 Tab", .shown = " Hit any key "},
    {.name = "type_box", .from = "player_sheet", .keys = "Enter*12 Tab", .shown = " Hit any key "},
    {.name = "armour", .opened_by = edit_armour, .shown = "Mystic Robe"},
    {.name = "weapons", .opened_by = edit_weapons, .shown = "Mystic Sword"},
    {.name = "spells", .opened_by = edit_spells, .shown = "Z-down"},
    {.name = "reagents", .opened_by = edit_reagents, .shown = "Mandrake"},
    {.name = "quest_items", .opened_by = edit_quest_items, .shown = "Virtues: 0=Avatar"},
    {.name = "other_items", .opened_by = edit_other_items, .shown = "Food (0-4294967295)"},
    // The question comes only once something was stored: here a weapon count,
    // stored as it was.
    {.name = "save_question",
     .opened_by = quit_and_save,
     .from = "weapons",
     .keys = "Enter Esc",
     .shown = "Do you wish to save them? (Y/N):Y"},
};

// Every menu entry opens one walked screen, so a screen added to the menu
// takes a row here too (checked by the walk's own test: the addresses of
// functions are no constants to compare in a sanitized build).

// The row of that name, or nullptr.
const WalkRow* find_screen(std::string_view name);

// The place in the menu of the entry that opens the named screen, from 0;
// -1 for a screen no entry opens.
int menu_position(std::string_view name);

// The key words, one press each, that reach the named screen from the menu
// as it is first shown: the moves to a menu entry come from the entry's
// place in the menu.
std::vector<std::string> keys_to_screen(std::string_view name);

}  // namespace varnethil
