/*
 * Turns the current terminfo entry into strings and small functions that expand a capability on
 * demand. Plain capabilities are read once and stripped of delays; parameterised ones keep the raw
 * template, are expanded by tiparm and are stripped afterwards. The library must be running first,
 * since the lookups use its current terminal and the drawing letters come from its acs_map.
 */
#include "platform/terminal/terminal_codes.h"

#include <curses.h>
#include <term.h>

#include <map>
#include <memory>

#include "platform/terminal/terminfo_probe.h"

namespace varnethil {
namespace {

// Delays ("$<5>") are for terminals of long ago; none is sent.
std::string without_delays(std::string text) {
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const std::size_t end = text.find('>', at);
    // A delay that is never closed stays in the text, and the search ends there.
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

std::string capability(const char* name) { return without_delays(terminfo_string(name)); }

// A parameterised capability with its results remembered: a frame asks for
// the same few colours and places again and again.
std::function<std::string(int)> one_parameter(const std::string& capability) {
  // A missing capability gives an empty function, which callers must test before calling.
  if (capability.empty()) return {};
  // Shared, so copies of the returned function fill and use one cache.
  auto cache = std::make_shared<std::map<int, std::string>>();
  return [capability, cache](int value) -> std::string {
    // The slot is added before it is filled, so a failed expansion is remembered as an empty
    // string too.
    auto [at, added] = cache->try_emplace(value);
    if (added) {
      const char* text = tiparm(capability.c_str(), value);
      at->second = text != nullptr ? without_delays(text) : "";
    }
    return at->second;
  };
}

}  // namespace

TerminalCodes terminal_codes_from_terminfo() {
  TerminalCodes codes;
  codes.reset = capability("sgr0");
  codes.default_colours = capability("op");
  codes.bold = capability("bold");
  codes.reverse = capability("rev");
  codes.alternate_on = capability("smacs");
  codes.alternate_off = capability("rmacs");
  const std::string cup = terminfo_string("cup");
  // Not cached, unlike the others: each call expands the template again.
  codes.move = [cup](int row, int column) -> std::string {
    const char* text = tiparm(cup.c_str(), row, column);
    return text != nullptr ? without_delays(text) : "";
  };
  codes.move_in_row = one_parameter(terminfo_string("hpa"));
  codes.foreground = one_parameter(terminfo_string("setaf"));
  codes.background = one_parameter(terminfo_string("setab"));
  for (int letter = 0; letter < 128; ++letter) {
    const chtype shown = acs_map[letter];
    if ((shown & A_CHARTEXT) == 0) continue;  // a letter the library has no stand-in for
    // The mark for the alternate set is dropped when the entry has no way to switch that set on.
    codes.line_drawing[letter] = {static_cast<char>(shown & A_CHARTEXT),
                                  (shown & A_ALTCHARSET) != 0 && !codes.alternate_on.empty()};
  }
  codes.erase_line = capability("el");
  codes.erase_below = capability("ed");
  codes.clear_all = capability("clear");
  codes.erase_characters = one_parameter(terminfo_string("ech"));
  codes.erases_in_background = tigetflag("bce") > 0;
  // Only am without xenl gives false; a missing flag reads as 0 or less.
  codes.last_cell_writable = tigetflag("am") <= 0 || tigetflag("xenl") > 0;
  return codes;
}

}  // namespace varnethil
