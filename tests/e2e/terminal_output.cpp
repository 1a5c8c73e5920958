/*
 * Checks captured terminal output against a terminfo entry. The TerminfoShapes constructor expands
 * the entry's string capabilities with sample parameters, cuts the results into tokens and keeps
 * those that begin with a control byte. first_foreign_output then walks the output and reports the
 * first control token that allows() does not accept, or the first byte that is not valid text.
 * Both sides cut with token_length, so a change to its rules applies to the stored shapes and the
 * checked output alike.
 */
#include "e2e/terminal_output.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <vector>

namespace varnethil::e2e {
namespace {

constexpr char kEsc = '\x1b';

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Length of the token at the start of `text`: an escape sequence (CSI with
// parameters, a charset designation, an OSC string or ESC and one byte), or
// one byte.
std::size_t token_length(std::string_view text) {
  if (text.empty() || text[0] != kEsc || text.size() < 2) return text.empty() ? 0 : 1;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text[1] == '[') {
    std::size_t i = 2;
    while (i < text.size() && at(i) >= 0x30 && at(i) <= 0x3F) ++i;
    while (i < text.size() && at(i) >= 0x20 && at(i) <= 0x2F) ++i;
    // The byte after the parameters and intermediates is taken as the final one, whatever it is:
    // "\x1b[1;5A" gives 6. A sequence cut off by the end of the text counts as all that is left.
    return i < text.size() ? i + 1 : i;
  }
  if (text[1] == '(' || text[1] == ')' || text[1] == '#') return text.size() >= 3 ? 3 : text.size();
  if (text[1] == ']') {
    for (std::size_t i = 2; i < text.size(); ++i) {
      if (text[i] == '\a') return i + 1;
      if (text[i] == kEsc && i + 1 < text.size() && text[i + 1] == '\\') return i + 2;
    }
    return text.size();
  }
  return 2;
}

// Drops terminfo delay marks such as "$<5>", which are instructions to the sender and not bytes
// for the terminal. A "$<" with no closing '>' stays as text.
std::string without_padding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char hex[8];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// Returns 0 for a malformed or cut-off character. `text` must not be empty. Leads 0xC0 and 0xC1
// are refused because they could only begin overlong forms.
std::size_t utf8_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  return length;
}

}  // namespace

TerminfoShapes::TerminfoShapes(const std::string& term) {
  const int null_fd = ::open("/dev/null", O_WRONLY);
  int error = 0;
  // With a non-null error pointer setupterm returns on failure instead of printing and ending the
  // process. shapes_ then stays empty, so every control byte in the output is reported.
  if (setupterm(term.c_str(), null_fd, &error) != OK) {
    ::close(null_fd);
    return;
  }
  // Sample parameters: every pattern of nine flags (the attribute
  // capability), and one parameter over 0-255 (colours, counts, places).
  std::vector<std::vector<long>> samples;
  for (int bits = 0; bits < 512; ++bits) {
    std::vector<long> p(9);
    // Bit i becomes parameter i: bits = 5 sets p[0] and p[2] to 1.
    for (int i = 0; i < 9; ++i) p[i] = (bits >> i) & 1;
    samples.push_back(p);
  }
  for (long value = 0; value < 256; ++value) {
    samples.push_back({value, 0, 0, 0, 0, 0, 0, 0, 0});
    samples.push_back({value, value, 1, 1, 1, 1, 1, 1, 1});
  }
  for (long row = 0; row <= 40; ++row)
    for (long column = 0; column <= 100; ++column) samples.push_back({row, column, 0, 0, 0, 0, 0, 0, 0});
  // The standard capabilities, and the extended ones for bracketed paste.
  std::vector<const char*> names;
  for (int i = 0; strnames[i] != nullptr; ++i) names.push_back(strnames[i]);
  for (const char* extended : {"BE", "BD"}) names.push_back(extended);
  for (const char* name : names) {
    char* value = tigetstr(name);
    // tigetstr gives null for an absent capability and -1 for a name that is not a string
    // capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
    const std::string capability = value;
    std::vector<std::string> expansions;
    if (capability.find('%') == std::string::npos) {
      expansions.push_back(capability);
    } else if (capability.find("%s") == std::string::npos && capability.find("%l") == std::string::npos) {
      // Capabilities using %s or %l take a string pointer, which these numeric samples cannot
      // stand in for, so they add no shapes.
      for (const auto& p : samples) {
        const char* expanded = tparm(capability.c_str(), p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
        // Copied at once, since the next tparm call may reuse its buffer.
        if (expanded != nullptr) expansions.emplace_back(expanded);
      }
    }
    for (const std::string& expansion : expansions) {
      const std::string text = without_padding(expansion);
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = token_length(std::string_view(text).substr(at));
        const std::string_view token = std::string_view(text).substr(at, length);
        // A character parameter (the repeated character) is text, whatever
        // byte the sample made of it.
        const bool character_parameter = capability.find("%c") != std::string::npos && token.size() == 1;
        if (is_control(static_cast<unsigned char>(token[0])) && !character_parameter) shapes_.emplace(token);
        at += length;
      }
    }
  }
  // Must come after the last tigetstr and tparm, which read the current terminal; shapes_ holds
  // its own copies.
  del_curterm(cur_term);
  ::close(null_fd);
}

bool TerminfoShapes::allows(const std::string& sequence) const {
  if (shapes_.count(sequence) != 0) return true;
  const std::string_view set = "\x1b]2;", end = "\x1b\\";
  if (!window_title_ || sequence.size() < set.size() + end.size() || sequence.compare(0, set.size(), set) != 0 ||
      sequence.compare(sequence.size() - end.size(), end.size(), end) != 0)
    return false;
  // The size test above keeps prefix and terminator from overlapping, so an empty title passes.
  // Only printable ASCII may stand between them.
  for (std::size_t i = set.size(); i < sequence.size() - end.size(); ++i)
    if (sequence[i] < 0x20 || sequence[i] > 0x7E) return false;
  return true;
}

// The title's text varies, so allows() matches it by pattern; the two fixed sequences are stored
// whole.
void TerminfoShapes::allow_window_title() {
  window_title_ = true;
  shapes_.emplace("\x1b[22;0t");
  shapes_.emplace("\x1b[23;0t");
}

// Returns an empty string when nothing foreign is found. Printable ASCII passes unchecked, but
// even a lone "\r" or "\n" must be among the shapes.
std::string first_foreign_output(std::string_view output, const TerminfoShapes& shapes, bool utf8_locale) {
  for (std::size_t at = 0; at < output.size();) {
    const auto c = static_cast<unsigned char>(output[at]);
    const std::string_view rest = output.substr(at);
    if (c >= 0x80) {
      // Outside a UTF-8 locale, any byte from 0x80 up is foreign.
      const std::size_t length = utf8_locale ? utf8_length(rest) : 0;
      if (length == 0)
        return "offset " + std::to_string(at) + ": byte " + escaped(rest.substr(0, 1)) + " in \"" +
               escaped(output.substr(at >= 20 ? at - 20 : 0, 40)) + "\"";
      at += length;
      continue;
    }
    if (!is_control(c)) {
      ++at;
      continue;
    }
    const std::size_t length = token_length(rest);
    const std::string_view token = rest.substr(0, length);
    if (!shapes.allows(std::string(token)))
      return "offset " + std::to_string(at) + ": sequence \"" + escaped(token) + "\" not in the entry";
    at += length;
  }
  return {};
}

}  // namespace varnethil::e2e
