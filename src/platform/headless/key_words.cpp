/*
 * Turns a script word into a key: the fixed names are tried first by exact, case-sensitive match,
 * then a single byte stands for itself.
 */
#include "platform/headless/key_words.h"

#include <utility>

namespace varnethil {

std::optional<Key> key_named(std::string_view word) {
  const std::pair<std::string_view, Key> named[] = {
      {"Enter", keys::enter}, {"Esc", keys::esc},      {"Tab", keys::tab},        {"Up", keys::up},
      {"Down", keys::down},   {"Left", keys::left},    {"Right", keys::right},    {"Home", keys::home},
      {"End", keys::end},     {"PgUp", keys::page_up}, {"PgDn", keys::page_down}, {"Del", keys::del},
  };
  for (const auto& [name, key] : named)
    if (word == name) return key;
  // An empty word or an unknown longer one falls through to nullopt.
  if (word.size() == 1) return Key::ch(word[0]);
  return std::nullopt;
}

}  // namespace varnethil
