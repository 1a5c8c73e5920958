/*
 * Splits written key words into single presses and looks up the key for one word. key_presses only
 * splits and repeats, so a misspelt key name passes through it and shows up as an empty result
 * from key_named.
 */
#include "tools/screen_walk/key_words.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace varnethil {

std::vector<std::string> key_presses(std::string_view words) {
  std::vector<std::string> presses;
  constexpr std::string_view kBlanks = " \t\n";
  for (std::size_t at = words.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = words.find_first_not_of(kBlanks, at)) {
    // The last word may have no blank after it; min then turns npos into the end of the text.
    const std::size_t end = std::min(words.find_first_of(kBlanks, at), words.size());
    std::string_view word = words.substr(at, end - at);
    at = end;
    int count = 1;
    // A star in first place is the key it names.
    if (const std::size_t star = word.find('*', 1); star != std::string_view::npos) {
      const std::string_view digits = word.substr(star + 1);
      const auto [past, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
      // Refuses an empty count, trailing text, a number too big for int and a negative one;
      // Enter*0 passes and adds no press.
      if (error != std::errc{} || past != digits.data() + digits.size() || count < 0)
        throw std::invalid_argument("no count of presses in key word " + std::string(word));
      word = word.substr(0, star);
    }
    presses.insert(presses.end(), static_cast<std::size_t>(count), std::string(word));
  }
  return presses;
}

std::optional<Key> key_named(std::string_view word) {
  const std::pair<std::string_view, Key> named[] = {
      {"Enter", keys::enter}, {"Esc", keys::esc},      {"Tab", keys::tab},        {"Up", keys::up},
      {"Down", keys::down},   {"Left", keys::left},    {"Right", keys::right},    {"Home", keys::home},
      {"End", keys::end},     {"PgUp", keys::page_up}, {"PgDn", keys::page_down}, {"Del", keys::del},
  };
  for (const auto& [name, key] : named)
    if (word == name) return key;
  // One byte only, so a character that takes several in UTF-8 names no key, nor does an empty
  // word.
  if (word.size() == 1) return Key::ch(word[0]);
  return std::nullopt;
}

}  // namespace varnethil
