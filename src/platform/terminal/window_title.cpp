#include "platform/terminal/window_title.h"

namespace varnethil {
namespace {

// TERM values only ever set by emulators that keep a title stack, each
// checked by reading a window's name back after a push, a set and a pop:
// tmux (3.3 and later) for its panes, kitty, and mlterm. mlterm's own entry
// pushes and pops in its alternate-screen strings, but in the three-number
// form (CSI 22 ; 0 ; 0 t), which mlterm 3.9 ignores: the program pushes in
// the two-number form, which it keeps, and should a later mlterm take both,
// the two pushes and the two pops still pair off.
constexpr std::string_view kTermsKeepingTitles[] = {"tmux",   "tmux-256color",   "tmux-direct", "xterm-kitty", "kitty",
                                                    "mlterm", "mlterm-256color", "mlterm2",     "mlterm3"};

// Whether `strings` holds XTWINOPS `operation` (22 push, 23 pop) on the
// window title: CSI operation ; 0 or 2, with any further parameters, then t.
bool holds_title_operation(std::string_view strings, std::string_view operation) {
  const std::string lead = "\x1b[" + std::string(operation) + ";";
  for (std::size_t at = strings.find(lead); at != std::string_view::npos; at = strings.find(lead, at + 1)) {
    std::size_t i = at + lead.size();
    if (i + 1 >= strings.size() || (strings[i] != '0' && strings[i] != '2') ||
        (strings[i + 1] != ';' && strings[i + 1] != 't'))
      continue;
    ++i;
    while (i < strings.size() && (strings[i] == ';' || (strings[i] >= '0' && strings[i] <= '9'))) ++i;
    if (i < strings.size() && strings[i] == 't') return true;
  }
  return false;
}

}  // namespace

TitleStack title_stack_for(std::string_view term, std::string_view smcup, std::string_view rmcup,
                           const std::optional<std::string>& setting) {
  if (setting == "off") return TitleStack::kNone;
  for (std::string_view keeping : kTermsKeepingTitles)
    if (term == keeping) return TitleStack::kProgramPushes;
  if (holds_title_operation(smcup, "22") && holds_title_operation(rmcup, "23")) return TitleStack::kTerminfoPushes;
  return setting == "on" ? TitleStack::kProgramPushes : TitleStack::kNone;
}

std::string title_setting_bytes(std::string_view title) {
  std::string bytes = "\x1b]2;";
  for (char c : title)
    if (c >= 0x20 && c <= 0x7E) bytes += c;
  // Ended by ST rather than BEL, which a reader of the bytes could take for
  // a bell.
  bytes += "\x1b\\";
  return bytes;
}

}  // namespace varnethil
