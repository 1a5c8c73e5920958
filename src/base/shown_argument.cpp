#include "base/shown_argument.h"

#include <algorithm>

#include "base/quoted_name.h"

namespace varnethil {
namespace {

std::string quoted(std::string_view text, NameCharset charset) {
  std::string name = quoted_name(text, charset);
  return name.starts_with("$'") ? name : "'" + name + "'";
}

// Columns, taking each UTF-8 character as one: quoted_name lets through
// only whole printable characters, so every other byte is ASCII.
std::size_t columns(std::string_view shown) {
  std::size_t count = 0;
  for (const char c : shown) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

bool starts_character(std::string_view text, std::size_t at) {
  return at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::string shown_argument(std::string_view text) {
  const NameCharset charset = locale_name_charset();
  std::string whole = quoted(text, charset);
  if (columns(whole) <= kShownArgumentWidth) return whole;
  // The longest prefix that fits with the "..." after it; a longer prefix
  // never takes fewer columns, so the first that does not fit ends the search.
  constexpr std::string_view kCut = "...";
  std::string best = quoted({}, charset);
  for (std::size_t length = 1; length < text.size(); ++length) {
    if (!starts_character(text, length)) continue;
    std::string shown = quoted(text.substr(0, length), charset);
    if (columns(shown) + kCut.size() > kShownArgumentWidth) break;
    best = std::move(shown);
  }
  return best + std::string(kCut);
}

std::string shown_name(std::string_view name) {
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c <= '~' && c != '\''; });
  return plain && name.size() <= kShownArgumentWidth ? std::string(name) : shown_argument(name);
}

std::string shown_value(std::string_view text) {
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) return shown_argument(text);
  if (text.size() <= kShownArgumentWidth) return std::string(text);
  return std::string(text.substr(0, kShownArgumentWidth - 3)) + "...";
}

}  // namespace varnethil
