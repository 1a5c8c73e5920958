#include "platform/terminal/terminfo.h"

// The header defines a macro for every capability's long name; only this
// file includes it.
#include <term.h>

namespace varnethil::terminfo {
namespace {

// Every string read or expanded comes through here.
std::string without_delays(const char* value) {
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text = value;
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

}  // namespace

bool load(const char* term, int fd) {
  TERMINAL* const before = cur_term;
  int error = 0;
  // With an error slot, setupterm reports instead of printing.
  if (setupterm(term, fd, &error) != 0) return false;
  if (before != nullptr && before != cur_term) del_curterm(before);
  return true;
}

std::string text(const char* name) { return without_delays(tigetstr(name)); }

int number(const char* name) {
  const int value = tigetnum(name);
  return value >= 0 ? value : -1;
}

bool flag(const char* name) { return tigetflag(name) > 0; }

std::string expand(const std::string& capability, int first) {
  return capability.empty() ? std::string() : without_delays(tiparm(capability.c_str(), first));
}

std::string expand(const std::string& capability, int first, int second) {
  return capability.empty() ? std::string() : without_delays(tiparm(capability.c_str(), first, second));
}

}  // namespace varnethil::terminfo
