/*
 * Finds rows of screen_list by name and works out the keys that lead to a screen. keys_to_screen
 * builds the path from the outside in: the keys to the screen it starts from, the row's own keys,
 * then the menu moves.
 */
#include "menu/screen_list.h"

#include <sstream>
#include <stdexcept>

namespace varnethil {
namespace {

void append_words(std::vector<std::string>& keys, const char* words) {
  std::istringstream in(words);
  std::string word;
  while (in >> word) {
    int count = 1;
    // "Down*3" becomes three Down keys; a word that starts with a star stays whole, as a key
    // itself.
    if (const auto star = word.find('*'); star != std::string::npos && star > 0) {
      count = std::stoi(word.substr(star + 1));
      word.resize(star);
    }
    for (int i = 0; i < count; ++i) keys.push_back(word);
  }
}

}  // namespace

const ScreenRow* find_screen(std::string_view name) {
  for (const ScreenRow& row : screen_list)
    if (name == row.name) return &row;
  return nullptr;
}

int menu_position(std::string_view name) {
  const ScreenRow* row = find_screen(name);
  if (!row || !row->entry.text) return -1;
  int position = 0;
  for (const ScreenRow& other : screen_list) {
    if (&other == row) return position;
    // Only rows with a menu text count, so they must stand in the menu's order.
    if (other.entry.text) ++position;
  }
  return -1;
}

std::vector<std::string> keys_to_screen(std::string_view name) {
  const ScreenRow* row = find_screen(name);
  if (!row) throw std::invalid_argument("no screen named " + std::string(name));
  // The chain of from names must end, or this recursion would not.
  std::vector<std::string> keys = row->from ? keys_to_screen(row->from) : std::vector<std::string>{};
  append_words(keys, row->keys);
  if (row->entry.text) {
    keys.insert(keys.end(), static_cast<std::size_t>(menu_position(name)), "Down");
    keys.push_back("Enter");
  }
  return keys;
}

}  // namespace varnethil
