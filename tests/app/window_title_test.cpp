// The window title's text: the file quoted as on the screen, the change
// mark, the cut.
#include "app/window_title.h"

#include <gtest/gtest.h>

#include <string>

namespace varnethil {
namespace {

TEST(WindowTitle, NamesTheFileQuotedAndMarksAChange) {
  const struct {
    std::string path;
    bool changed;
    std::string title;
  } cases[] = {
      {"party.sav", false, "varnethil: party.sav"},
      {"party.sav", true, "varnethil: party.sav (changed)"},
      {"saves/PARTY.SAV", false, "varnethil: saves/PARTY.SAV"},
      // No byte of the name reaches the terminal raw: ESC, BEL and UTF-8 alike.
      {"a\x1b]0;x\x07.sav", false, "varnethil: $'a\\e]0;x\\x07.sav'"},
      {"f\xc3\xbcr.sav", true, "varnethil: $'f\\xC3\\xBCr.sav' (changed)"},
      // Cut at 60 columns, the change mark with it.
      {std::string(49, 'n'), false, "varnethil: " + std::string(49, 'n')},
      {std::string(50, 'n'), false, "varnethil: " + std::string(49, 'n')},
      {std::string(40, 'n'), true, "varnethil: " + std::string(40, 'n') + " (changed"},
  };
  for (const auto& c : cases) EXPECT_EQ(window_title(c.path, c.changed), c.title) << c.path;
}

}  // namespace
}  // namespace varnethil
