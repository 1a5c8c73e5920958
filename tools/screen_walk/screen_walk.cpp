/*
 * Looks up rows of the walk table and spells out the presses that lead to a screen. A route is the
 * starting row's own route, then the row's keys, then, when a menu entry opens it, the moves down
 * the menu and Enter.
 */
#include "tools/screen_walk/screen_walk.h"

#include <stdexcept>

#include "tools/screen_walk/key_words.h"

namespace varnethil {

const WalkRow* find_screen(std::string_view name) {
  for (const WalkRow& row : walk_rows)
    if (name == row.name) return &row;
  return nullptr;
}

int menu_position(std::string_view name) {
  const WalkRow* row = find_screen(name);
  if (!row || !row->opened_by) return -1;
  for (std::size_t i = 0; i < menu_entries.size(); ++i)
    if (menu_entries[i].open == row->opened_by) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> keys_to_screen(std::string_view name) {
  const WalkRow* row = find_screen(name);
  if (!row) throw std::invalid_argument("no screen named " + std::string(name));
  // The from links must not form a loop, or this recursion would not end.
  std::vector<std::string> keys = row->from ? keys_to_screen(row->from) : std::vector<std::string>{};
  for (std::string& word : key_presses(row->keys)) keys.push_back(std::move(word));
  if (row->opened_by) {
    const int position = menu_position(name);
    // Without this check, -1 cast to size_t would ask for a huge number of presses.
    if (position < 0) throw std::invalid_argument("no menu entry opens " + std::string(name));
    keys.insert(keys.end(), static_cast<std::size_t>(position), "Down");
    keys.push_back("Enter");
  }
  return keys;
}

}  // namespace varnethil
