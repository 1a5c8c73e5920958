#pragma once
// Every screen the program shows, in one list: the menu, the screens its
// entries open and the screens reached within another. A row gives the
// screen's one name, for its picture (docs/screens/NAME.svg) and its golden
// capture (tests/e2e/golden/NAME.txt); the menu entry that opens it and the
// entry's procedure; and the keys that reach it from the menu. The menu's
// entries are the rows' entries in list order, so adding a screen is adding
// its row here.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editors/editors.h"
#include "menu/quit_and_save.h"

namespace varnethil {

struct App;

struct MenuEntry {
  const char* text;
  void (*open)(App& app);
};

struct ScreenRow {
  const char* name;
  // The entry that opens the screen; none for the menu itself and for a
  // screen reached within another.
  MenuEntry entry{};
  // Where the keys below start: the screen of that row, else the menu.
  const char* from = nullptr;
  // Key words: Enter, Esc, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn,
  // Del, a character typed as itself, NAME*N for N presses of one key. In a
  // row with an entry they come before the entry is chosen and leave the menu
  // shown afresh.
  const char* keys = "";
  // Text the screen shows once it is drawn and waits for a key.
  const char* shown;
};

inline constexpr ScreenRow screen_list[] = {
    {.name = "menu", .shown = "Hit ENTER to select"},
    {.name = "player_selection",
     .entry = {.text = "Edit Player Stats", .open = edit_player_stats},
     .shown = "Select player to edit:0"},
    {.name = "player_sheet", .from = "player_selection", .keys = "1 Enter", .shown = "Enter player name (15 chars)"},
    // The player editor asks name, hit points, max HP, experience, strength,
    // dexterity, intelligence, magic, unknown, weapon, armour, sex, type,
    // health; Enter keeps a stored value.
    {.name = "weapon_box", .from = "player_sheet", .keys = "Enter*9 Tab", .shown = " Hit any key "},
    {.name = "armour_box", .from = "player_sheet", .keys = "Enter*10 Tab", .shown = " Hit any key "},
    {.name = "type_box", .from = "player_sheet", .keys = "Enter*12 Tab", .shown = " Hit any key "},
    {.name = "armour", .entry = {.text = "Edit Armour", .open = edit_armour}, .shown = "Mystic Robe"},
    {.name = "weapons", .entry = {.text = "Edit Weapons", .open = edit_weapons}, .shown = "Mystic Sword"},
    {.name = "spells", .entry = {.text = "Edit Spells", .open = edit_spells}, .shown = "Z-down"},
    {.name = "reagents", .entry = {.text = "Edit Reagents", .open = edit_reagents}, .shown = "Mandrake"},
    {.name = "quest_items",
     .entry = {.text = "Edit Avatar Quest Items", .open = edit_quest_items},
     .shown = "Virtues: 0=Avatar"},
    {.name = "other_items",
     .entry = {.text = "Edit Other Items", .open = edit_other_items},
     .shown = "Food (0-4294967295)"},
    // The question comes only once something was stored: here a weapon count,
    // stored as it was.
    {.name = "save_question",
     .entry = {.text = "Quit & Save", .open = quit_and_save},
     .from = "weapons",
     .keys = "Enter Esc",
     .shown = "Do you wish to save them? (Y/N):Y"},
};

namespace screen_list_detail {

constexpr std::size_t entry_count() {
  std::size_t count = 0;
  for (const ScreenRow& row : screen_list)
    if (row.entry.text) ++count;
  return count;
}

constexpr std::array<MenuEntry, entry_count()> entries() {
  std::array<MenuEntry, entry_count()> out{};
  std::size_t n = 0;
  for (const ScreenRow& row : screen_list)
    if (row.entry.text) out[n++] = row.entry;
  return out;
}

}  // namespace screen_list_detail

// The menu's entries, in the order they are listed and shown.
inline constexpr std::array<MenuEntry, screen_list_detail::entry_count()> menu_entries = screen_list_detail::entries();

// The row of that name, or nullptr.
const ScreenRow* find_screen(std::string_view name);

// The place in the menu of the entry that opens the named screen, from 0;
// -1 for a screen no entry opens.
int menu_position(std::string_view name);

// The key words, one press each, that reach the named screen from the menu
// as it is first shown: the moves to a menu entry come from the entry's
// place in the list.
std::vector<std::string> keys_to_screen(std::string_view name);

}  // namespace varnethil
