#pragma once
// The menu's entries, in the order it shows them: the text, the procedure the
// entry opens and the fields that screen edits. A screen added here also
// takes a row in the walk list the tests and pictures reach it by
// (tools/screen_walk).

#include <array>
#include <optional>

#include "editors/editors.h"
#include "fields/field_table.h"
#include "menu/quit_and_save.h"

namespace varnethil {

struct App;

struct MenuEntry {
  const char* text;
  void (*open)(App& app);
  // None for an entry that edits no field.
  std::optional<FieldScreen> fields{};
};

inline constexpr auto menu_entries = std::to_array<MenuEntry>({
    {.text = "Edit Player Stats", .open = edit_player_stats, .fields = FieldScreen::kPlayer},
    {.text = "Edit Armour", .open = edit_armour, .fields = FieldScreen::kArmour},
    {.text = "Edit Weapons", .open = edit_weapons, .fields = FieldScreen::kWeapons},
    {.text = "Edit Spells", .open = edit_spells, .fields = FieldScreen::kSpells},
    {.text = "Edit Reagents", .open = edit_reagents, .fields = FieldScreen::kReagents},
    {.text = "Edit Avatar Quest Items", .open = edit_quest_items, .fields = FieldScreen::kQuest},
    {.text = "Edit Other Items", .open = edit_other_items, .fields = FieldScreen::kSupplies},
    {.text = "Quit & Save", .open = quit_and_save},
});

// Every screen of fields is opened by exactly one entry.
static_assert(
    [] {
      for (int screen = 0; screen < kFieldScreenCount; ++screen) {
        int entries = 0;
        for (const MenuEntry& entry : menu_entries)
          if (entry.fields == static_cast<FieldScreen>(screen)) ++entries;
        if (entries != 1) return false;
      }
      return true;
    }(),
    "each screen of fields has one menu entry");

}  // namespace varnethil
