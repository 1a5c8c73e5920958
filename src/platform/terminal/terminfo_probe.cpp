/*
 * Loads the terminfo entry that TERM names, copies what the program wants from it into the
 * caller's facts, and lets the entry go again. Lookups go through one helper that gives an empty
 * string on failure, so an absent capability and an empty one look alike to the rest. Each way of
 * failing leaves its reason in problem.
 */
#include "platform/terminal/terminfo_probe.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace varnethil {
namespace {

struct KeyCapability {
  const char* name;
  DecodedKey key;
};

// The entry's definitions of the keys the screens use.
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", DecodedKey::scan(scan_codes::kUp)},      {"kcud1", DecodedKey::scan(scan_codes::kDown)},
    {"kcub1", DecodedKey::scan(scan_codes::kLeft)},    {"kcuf1", DecodedKey::scan(scan_codes::kRight)},
    {"khome", DecodedKey::scan(scan_codes::kHome)},    {"kend", DecodedKey::scan(scan_codes::kEnd)},
    {"kpp", DecodedKey::scan(scan_codes::kPageUp)},    {"knp", DecodedKey::scan(scan_codes::kPageDown)},
    {"kich1", DecodedKey::scan(scan_codes::kInsert)},  {"kdch1", DecodedKey::scan(scan_codes::kDelete)},
    {"kcbt", DecodedKey::scan(scan_codes::kShiftTab)}, {"kent", DecodedKey::ordinary(13)},
    {"kf1", DecodedKey::scan(scan_codes::kF1)},        {"kf2", DecodedKey::scan(scan_codes::kF1 + 1)},
    {"kf3", DecodedKey::scan(scan_codes::kF1 + 2)},    {"kf4", DecodedKey::scan(scan_codes::kF1 + 3)},
    {"kf5", DecodedKey::scan(scan_codes::kF1 + 4)},    {"kf6", DecodedKey::scan(scan_codes::kF1 + 5)},
    {"kf7", DecodedKey::scan(scan_codes::kF1 + 6)},    {"kf8", DecodedKey::scan(scan_codes::kF1 + 7)},
    {"kf9", DecodedKey::scan(scan_codes::kF1 + 8)},    {"kf10", DecodedKey::scan(scan_codes::kF10)},
    {"kf11", DecodedKey::scan(scan_codes::kF11)},      {"kf12", DecodedKey::scan(scan_codes::kF12)},
};

}  // namespace

std::string terminfo_string(const char* name) {
  char* value = tigetstr(name);
  // Null means the entry lacks the capability, -1 that the name is not a string capability;
  // neither may be read as text.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool probe_terminal(int fd, TerminalFacts& facts, std::string& problem) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    problem = "TERM is not set";
    return false;
  }
  int error = 0;
  // With an error slot, setupterm reports instead of printing.
  if (setupterm(nullptr, fd, &error) != OK) {
    problem = std::string("terminal type \"") + term + "\" is not known";
    return false;
  }
  // Only noted here: the refusal comes after the entry is released, so facts is already filled
  // when that false is returned.
  const bool can_place_cursor = !terminfo_string("cup").empty();
  for (const KeyCapability& key : kKeyCapabilities) {
    const std::string sequence = terminfo_string(key.name);
    if (!sequence.empty()) facts.keys.emplace_back(sequence, key.key);
  }
  facts.flash = terminfo_string("flash");
  facts.title_stack =
      title_stack_for(term, terminfo_string("smcup"), terminfo_string("rmcup"), std::getenv("VARNETHIL_TITLE"));
  facts.paste_on = terminfo_string("BE");
  facts.paste_off = terminfo_string("BD");
  // Half a pair is dropped: marked pastes switched on with no way to switch them off would stay on
  // for the shell.
  if (facts.paste_on.empty() || facts.paste_off.empty()) {
    facts.paste_on.clear();
    facts.paste_off.clear();
  }
  // Comes after the last lookup, since tigetstr reads the current entry; the strings in facts are
  // copies and outlive it.
  del_curterm(cur_term);
  if (!can_place_cursor) {
    problem = std::string("terminal type \"") + term + "\" cannot place the cursor";
    return false;
  }
  return true;
}

}  // namespace varnethil
