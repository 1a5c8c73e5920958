#include "cli/field_patterns.h"

#include <fnmatch.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "base/ascii_case.h"
#include "base/shown_argument.h"
#include "editors/player_fields.h"
#include "fields/field_lookup.h"
#include "fields/field_table.h"

namespace varnethil {
namespace {

constexpr std::string_view kListed = " (FIELDS in varnethil(1) lists every name)";
constexpr std::size_t kNearest = 2;

bool has_wildcard(std::string_view text) { return text.find_first_of("*?[\\") != std::string_view::npos; }

bool name_matches(std::string_view pattern, const std::string& name) {
  return fnmatch(std::string(pattern).c_str(), name.c_str(), 0) == 0;
}

std::string lower(std::string_view text) {
  std::string out;
  for (const char c : text) out += ascii_lower(c);
  return out;
}

// A label as a name would write it: lower case, each run of characters
// other than letters and digits one '-', none at either end.
std::string name_form(std::string_view label) {
  std::string out;
  bool gap = false;
  for (const char c : label) {
    const char l = ascii_lower(c);
    if ((l < 'a' || l > 'z') && (l < '0' || l > '9')) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += '-';
    gap = false;
    out += l;
  }
  return out;
}

// The words people may type for a row's part of the name: the name itself,
// the screen's words for it and, for a player field, its sheet label.
std::vector<std::string> row_words(const Field& row) {
  std::vector<std::string> words{row.name, name_form(field_words(row))};
  if (row.screen == FieldScreen::kPlayer) {
    const std::span<const Field> rows = screen_fields(FieldScreen::kPlayer);
    const std::string_view format = player_layout[static_cast<std::size_t>(&row - rows.data())].sheet.format;
    words.push_back(name_form(format.substr(0, format.find(':'))));
  }
  return words;
}

std::string screen_word(const std::string& name) { return name.substr(0, name.find('.')); }

std::string screen_of(const Field& row) { return screen_word(field_name({&row, 0})); }

// A word and the part of a name it stands for.
using Candidate = std::pair<std::string, std::string>;

// What the nearest candidate stands for: at most two edits away, and fewer
// than half the typed word's length, so a short word is not taken for any
// other; the first wins a tie.
std::optional<std::string> nearest(std::string_view typed, const std::vector<Candidate>& candidates) {
  const std::string word = lower(typed);
  std::optional<std::string> best;
  std::size_t best_distance = kNearest + 1;
  for (const auto& [candidate, stands_for] : candidates) {
    const std::size_t distance = edit_distance(word, candidate);
    if (distance < best_distance && 2 * distance < word.size()) {
      best_distance = distance;
      best = stands_for;
    }
  }
  return best;
}

std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t dot; (dot = text.find('.', start)) != std::string_view::npos; start = dot + 1)
    parts.emplace_back(text.substr(start, dot - start));
  parts.emplace_back(text.substr(start));
  return parts;
}

std::string join(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : ".") + parts[i];
  return text;
}

bool is_player_number(std::string_view text) { return text.size() == 1 && text[0] >= '1' && text[0] <= '8'; }

bool all_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The screens' part of the names, each once, in screen order.
std::vector<Candidate> screen_candidates() {
  std::vector<Candidate> screens;
  for (const Field& row : field_rows) {
    const std::string screen = screen_of(row);
    if (screens.empty() || screens.back().first != screen) screens.emplace_back(screen, screen);
  }
  return screens;
}

// The words for the field's part of every row whose screen's part the
// pattern `screen` matches, each standing for the row's name; with
// `whole`, for the whole name of the row's first field.
std::vector<Candidate> field_candidates(std::string_view screen, bool whole) {
  std::vector<Candidate> candidates;
  for (const Field& row : field_rows) {
    if (!screen.empty() && !name_matches(screen, screen_of(row))) continue;
    for (std::string& word : row_words(row))
      candidates.emplace_back(std::move(word), whole ? field_name({&row, 0}) : std::string(row.name));
  }
  return candidates;
}

struct Correction {
  std::string pattern;        // with every part put right that could be
  bool wrong_player = false;  // the player number alone was wrong
};

// Puts right each part without wildcards that no name has in its place:
// SCREEN.FIELD, player.N.FIELD, or a lone FIELD of any screen.
Correction correct(std::string_view pattern) {
  std::vector<std::string> parts = split(pattern);
  Correction correction;
  if (parts.size() == 1) {
    if (has_wildcard(parts[0])) return {std::string(pattern)};
    return {nearest(parts[0], field_candidates("", true)).value_or(std::string(pattern))};
  }
  if (parts.size() > 3) return {std::string(pattern)};
  if (!has_wildcard(parts[0])) parts[0] = nearest(parts[0], screen_candidates()).value_or(parts[0]);
  // "player.strength": the first player's.
  if (parts.size() == 2 && parts[0] == "player") parts.insert(parts.begin() + 1, "1");
  if (parts.size() == 3 && all_digits(parts[1]) && !is_player_number(parts[1])) {
    std::vector<std::string> numbered = split(pattern);
    numbered[1] = "1";
    correction.wrong_player = !matching_fields(join(numbered)).empty();
    parts[1] = "1";
  }
  std::string& field = parts.back();
  if (!has_wildcard(field)) field = nearest(field, field_candidates(parts[0], false)).value_or(field);
  correction.pattern = join(parts);
  return correction;
}

}  // namespace

std::vector<std::size_t> matching_fields(std::string_view pattern) {
  // Every field's name in the order of all_fields(), made once rather than
  // for each of the lines a --set-from may bring.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> made;
    for (const FieldRef& field : all_fields()) made.push_back(field_name(field));
    return made;
  }();
  std::vector<std::size_t> places;
  // A NUL from a file would end the pattern early: such a name is none.
  if (pattern.find('\0') != std::string_view::npos) return places;
  // A plain name matches itself alone: compared as it is, without fnmatch's
  // conversion of both to wide characters, the cost of every --set-from line.
  const bool plain = !has_wildcard(pattern);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (plain ? names[i] != pattern : !name_matches(pattern, names[i])) continue;
    places.push_back(i);
    if (plain) break;
  }
  return places;
}

std::string unmatched_name_problem(std::string_view pattern) {
  const Correction correction = correct(pattern);
  if (correction.wrong_player) return shown_name(pattern) + ": players are numbered 1-8" + std::string(kListed);
  std::string problem = (has_wildcard(pattern) ? "no field matches " : "unknown field ") + shown_argument(pattern);
  std::optional<std::string> meant;
  if (correction.pattern != pattern && !matching_fields(correction.pattern).empty()) {
    meant = correction.pattern;
  } else if (!has_wildcard(pattern)) {
    meant = nearest_field_name(lower(pattern));
  }
  if (meant.has_value()) problem += "; did you mean '" + *meant + "'?";
  return problem + std::string(kListed);
}

}  // namespace varnethil
