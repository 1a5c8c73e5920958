/*
 * Loads one terminal type's capabilities through terminfo and builds from them the bytes that move
 * the cursor, erase cells or change the pen. The constructor must run setupterm first, because the
 * lookups and parameter expansion work on the terminal it selects. pen_change keeps a running copy
 * of the pen, so that a reset early in the sequence is followed by whatever it took away.
 */
#include "escape_strings.h"

// term.h defines macros named like every capability; keep it in this file.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <stdexcept>

namespace bench {

namespace {

std::string capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
  return value;
}

}  // namespace

EscapeStrings::EscapeStrings(const char* term) {
  int error = 0;
  // With an error pointer given, setupterm returns a failure instead of printing a message and
  // ending the program.
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &error) != OK)
    throw std::runtime_error(std::string("no terminfo entry for ") + term);
  cup_ = capability("cup");
  setaf_ = capability("setaf");
  setab_ = capability("setab");
  op_ = capability("op");
  sgr0_ = capability("sgr0");
  bold_ = capability("bold");
  smul_ = capability("smul");
  blink_ = capability("blink");
  rev_ = capability("rev");
  civis_ = capability("civis");
  cnorm_ = capability("cnorm");
  el_ = capability("el");
  ech_ = capability("ech");
  ed_ = capability("ed");
  bce_ = tigetflag(const_cast<char*>("bce")) > 0;
}

std::string EscapeStrings::erase_characters(int count) const { return tiparm(ech_.c_str(), count); }

std::string EscapeStrings::move(int row, int column) const { return tiparm(cup_.c_str(), row, column); }

std::string EscapeStrings::colour(const std::string& cap, int index, bool foreground) const {
  // Bit 24 marks a direct colour with red, green and blue below it: 0x1FF8000 as foreground gives
  // 38;2;255;128;0. Other values are palette indexes.
  if (index & 0x1000000)
    return std::string("\x1b[") + (foreground ? "38" : "48") + ";2;" + std::to_string((index >> 16) & 255) + ";" +
           std::to_string((index >> 8) & 255) + ";" + std::to_string(index & 255) + "m";
  return tiparm(cap.c_str(), index);
}

std::string EscapeStrings::pen_change(const Pen& from, const Pen& to) const {
  if (from == to) return "";
  std::string out;
  Pen now = from;
  // An attribute can only be taken away by resetting them all.
  if ((now.attributes & ~to.attributes) != 0) {
    out += sgr0_;
    // sgr0 clears the colours too, so the comparisons below must start from a default pen to send
    // them again.
    now = Pen{};
  }
  const unsigned added = to.attributes & ~now.attributes;
  if (added & kBold) out += bold_;
  if (added & kUnderline) out += smul_;
  if (added & kBlink) out += blink_;
  if (added & kReverse) out += rev_;
  // A default colour comes back only through op, which resets both.
  if ((to.foreground == -1 && now.foreground != -1) || (to.background == -1 && now.background != -1)) {
    out += op_;
    now.foreground = now.background = -1;
  }
  if (to.foreground != now.foreground) out += colour(setaf_, to.foreground, true);
  if (to.background != now.background) out += colour(setab_, to.background, false);
  return out;
}

}  // namespace bench
