#pragma once
// Help text the editor screens share.

namespace varnethil {

// Row 24 of the player sheet, the count screens and the supplies screen.
constexpr int kMoveAroundHelpRow = 24;
constexpr const char* kMoveAroundHelp = "Use ENTER key to move around.  ESCape when done";

}  // namespace varnethil
