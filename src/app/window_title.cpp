#include "app/window_title.h"

#include "base/quoted_name.h"

namespace varnethil {

std::string window_title(const std::string& path, bool changes_made) {
  // ASCII only, as on the screen: a title has no charset of its own, and no
  // byte of the name may reach the terminal raw.
  std::string title = "varnethil: " + quoted_name(path, NameCharset::kAscii);
  if (changes_made) title += " (changed)";
  if (title.size() > kWindowTitleColumns) title.resize(kWindowTitleColumns);
  return title;
}

}  // namespace varnethil
