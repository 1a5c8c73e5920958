#pragma once
// The window title: whether the program may name its file there, and who
// keeps the user's own title meanwhile. A title is set only where the user's
// comes back for certain, from a terminal that keeps a stack of titles
// (pushed with CSI 22 ; 0 t, popped with CSI 23 ; 0 t).

#include <optional>
#include <string>
#include <string_view>

namespace varnethil {

enum class TitleStack {
  kNone,            // no title is set
  kProgramPushes,   // the program pushes the user's title and pops it back
  kTerminfoPushes,  // the alternate-screen strings push and pop it already
};

// Decided from TERM, its terminfo entry's smcup and rmcup, and the value of
// VARNETHIL_TITLE (nothing when unset): "off" sets none, "on" sets one even
// where nothing says the terminal keeps a stack.
TitleStack title_stack_for(std::string_view term, std::string_view smcup, std::string_view rmcup,
                           const std::optional<std::string>& setting);

// The bytes that set the title to `title` (OSC 2), only its printable ASCII
// kept.
std::string title_setting_bytes(std::string_view title);
constexpr std::string_view kTitlePush = "\x1b[22;0t";
constexpr std::string_view kTitlePop = "\x1b[23;0t";

}  // namespace varnethil
