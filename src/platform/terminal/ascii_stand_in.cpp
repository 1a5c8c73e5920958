#include "platform/terminal/ascii_stand_in.h"

namespace varnethil {
namespace {

// Stand-ins for the codes outside printable ASCII. In each string, a
// character marked by the same position in the matching mask with 'L' is a
// line-drawing letter; '.' marks plain ASCII.
constexpr char kLowChars[] = " oov`+^~#o#MFdd*+,|!PS_|-.+,L--.";
constexpr char kLowMask[] = "....L..L........LL......LLLL..LL";
// 128-255.
constexpr char kHighChars[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl0_[]\""
    "aBG{SsutFOOd8oen"
    "=gzy()/~f..vn2# ";
static_assert(sizeof kLowChars == 33 && sizeof kLowMask == 33 && sizeof kHighChars == 129);

}  // namespace

AsciiStandIn ascii_stand_in(std::uint8_t code) {
  if (code >= 32 && code < 127) return {static_cast<char>(code), false};
  if (code == 127) return {'^', false};
  if (code < 32) return {kLowChars[code], kLowMask[code] == 'L'};
  const char character = kHighChars[code - 128];
  // Shades, single and double lines, the full block, pi and the math
  // symbols come from the terminal's line-drawing set.
  const bool line_drawing = (code >= 176 && code <= 219) || code == 227 || (code >= 241 && code <= 243) || code == 248;
  return {character, line_drawing};
}

}  // namespace varnethil
