/*
 * Checks how the sixteen text-mode colours are turned into terminal colours, first as exact
 * indexes and then as what a reader would see. The early tests pin the depth chosen from a colour
 * count and the index tables; a parameterised suite then pins whole foreground and background
 * pairs for each depth and palette. The contrast tests send the same mapping through shown(),
 * which looks the resulting indexes up as RGB, so a change to the mapping can pass or fail on
 * legibility as well as on exact numbers.
 */
#include "platform/terminal/colour_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/terminal_palettes.h"

namespace varnethil {
namespace {

// Counts between the steps fall to the lower depth: 88 colours gives kSixteen, while anything from
// 256 up is treated as k256. Zero and negative counts both mean no colour, and a true second
// argument overrides even 256.
TEST(ColourDepth, FromTerminalColoursAndNoColor) {
  EXPECT_EQ(colour_depth_for(256, false), ColourDepth::k256);
  EXPECT_EQ(colour_depth_for(16777216, false), ColourDepth::k256);
  EXPECT_EQ(colour_depth_for(88, false), ColourDepth::kSixteen);
  EXPECT_EQ(colour_depth_for(16, false), ColourDepth::kSixteen);
  EXPECT_EQ(colour_depth_for(8, false), ColourDepth::kEight);
  EXPECT_EQ(colour_depth_for(0, false), ColourDepth::kNone);
  EXPECT_EQ(colour_depth_for(-1, false), ColourDepth::kNone);
  EXPECT_EQ(colour_depth_for(256, true), ColourDepth::kNone);
}

// The two numberings hold red and blue in opposite bits, so bits 0 and 2 trade places while green
// (2) and brightness (8) stay. For example 6 (binary 110) becomes 3 (011), and 14 becomes 11.
TEST(ColourMapping, AnsiIndexSwapsRedAndBlue) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(ansi_index(colour), expected[colour]) << colour;
}

TEST(ColourMapping, FixedColoursNearestTheTextPalette) {
  // Never 0-15, which follow the user's theme.
  for (int colour = 0; colour < 16; ++colour) EXPECT_GE(fixed_256_index(colour), 16) << colour;
  // Indexes 16 to 231 form a 6x6x6 cube, 16 + 36r + 6g + b. Brown (175,95,0) has levels 3, 1, 0,
  // giving 16 + 108 + 6 = 130.
  EXPECT_EQ(fixed_256_index(0), 16);    // black
  EXPECT_EQ(fixed_256_index(1), 19);    // blue (0,0,175)
  EXPECT_EQ(fixed_256_index(6), 130);   // brown (175,95,0), not yellow
  EXPECT_EQ(fixed_256_index(7), 248);   // light grey from the grey ramp
  EXPECT_EQ(fixed_256_index(14), 227);  // yellow (255,255,95)
  EXPECT_EQ(fixed_256_index(15), 231);  // white
}

struct MappingCase {
  const char* name;
  int foreground, background;
  ColourDepth depth;
  TerminalColours expected;
  // Last and defaulted, so that a case names a palette only when it differs from VGA.
  AnsiPalette palette = AnsiPalette::kVga;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class ColourMappingCases : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ColourMappingCases, Maps) {
  const MappingCase& c = GetParam();
  EXPECT_EQ(map_colours(c.foreground, c.background, c.depth, c.palette), c.expected);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Depths, ColourMappingCases,
    ::testing::Values(
        MappingCase{"LabelsAt256", 14, 1, ColourDepth::k256, {227, 19, false, false}},
        MappingCase{"ValuesAt256", 14, 6, ColourDepth::k256, {227, 130, false, false}},
        MappingCase{"LabelsAt16", 14, 1, ColourDepth::kSixteen, {11, 4, false, false}},
        MappingCase{"ValuesAt16", 14, 6, ColourDepth::kSixteen, {11, 3, false, false}},
        MappingCase{"RedAt16", 4, 4, ColourDepth::kSixteen, {1, 1, false, false}},
        // On xterm's palette brown shows red; nothing else moves.
        MappingCase{"ValuesAt16OnXterm", 14, 6, ColourDepth::kSixteen, {11, 1, false, false}, AnsiPalette::kXterm},
        MappingCase{"EditAt8OnXterm", 15, 6, ColourDepth::kEight, {7, 1, true, false}, AnsiPalette::kXterm},
        MappingCase{"LabelsAt8OnXterm", 14, 1, ColourDepth::kEight, {3, 4, true, false}, AnsiPalette::kXterm},
        MappingCase{"BrownTextAt16OnXterm", 6, 0, ColourDepth::kSixteen, {3, 0, false, false}, AnsiPalette::kXterm},
        MappingCase{"ValuesAt256OnXterm", 14, 6, ColourDepth::k256, {227, 130, false, false}, AnsiPalette::kXterm},
        MappingCase{"ValuesMonoOnXterm", 14, 6, ColourDepth::kNone, {-1, -1, false, true}, AnsiPalette::kXterm},
        MappingCase{"LabelsAt8BoldForBright", 14, 1, ColourDepth::kEight, {3, 4, true, false}},
        MappingCase{"ShadowAt8", 1, 0, ColourDepth::kEight, {4, 0, false, false}},
        MappingCase{"GreyAt8NotBold", 7, 0, ColourDepth::kEight, {7, 0, false, false}},
        // Monochrome: the highlight and values reverse, the edited field
        // reverse and bold, labels plain.
        MappingCase{"LabelsMono", 14, 1, ColourDepth::kNone, {-1, -1, false, false}},
        MappingCase{"ValuesMono", 14, 6, ColourDepth::kNone, {-1, -1, false, true}},
        MappingCase{"EditMono", 15, 6, ColourDepth::kNone, {-1, -1, true, true}},
        MappingCase{"BlackMono", 0, 0, ColourDepth::kNone, {-1, -1, false, false}},
        MappingCase{"WhiteOnBlackMono", 15, 0, ColourDepth::kNone, {-1, -1, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Background 14 has low three bits 6, so it must map exactly as 6 does, including the move to red
// on xterm's palette and the reverse video without colours.
TEST(ColourMapping, BackgroundAboveSevenShowsByItsLowBits) {
  for (const AnsiPalette palette : {AnsiPalette::kVga, AnsiPalette::kXterm}) {
    EXPECT_EQ(map_colours(14, 14, ColourDepth::k256, palette), map_colours(14, 6, ColourDepth::k256, palette));
    EXPECT_EQ(map_colours(15, 14, ColourDepth::kSixteen, palette), map_colours(15, 6, ColourDepth::kSixteen, palette));
    EXPECT_EQ(map_colours(15, 14, ColourDepth::kNone, palette), map_colours(15, 6, ColourDepth::kNone, palette));
  }
}

// What a terminal shows for a cell: its mode, its default palette, and
// whether it shows bold text in the bright colour (xterm does by default;
// some terminals and settings only thicken it).
struct ShownMode {
  const char* name;
  ColourDepth depth;
  AnsiPalette palette;
  bool bold_brightens = true;
};

// The last test picks entries 1 and 5 by position, so a new mode belongs at the end.
constexpr ShownMode kShownModes[] = {
    {"console 8", ColourDepth::kEight, AnsiPalette::kVga},
    {"console 16", ColourDepth::kSixteen, AnsiPalette::kVga},
    {"xterm 8", ColourDepth::kEight, AnsiPalette::kXterm},
    {"xterm 8, bold not bright", ColourDepth::kEight, AnsiPalette::kXterm, false},
    {"xterm 16", ColourDepth::kSixteen, AnsiPalette::kXterm},
    {"256", ColourDepth::k256, AnsiPalette::kXterm},
};

struct ShownPair {
  Rgb foreground, background;
};

// Not for kNone: that depth maps to -1, which would index before the start of the palette.
ShownPair shown(int foreground, int background, const ShownMode& mode) {
  const TerminalColours colours = map_colours(foreground, background, mode.depth, mode.palette);
  if (mode.depth == ColourDepth::k256)
    return {testing::colour_256(colours.foreground), testing::colour_256(colours.background)};
  const auto& palette = mode.palette == AnsiPalette::kVga ? testing::kVgaPalette : testing::kXtermPalette;
  // Labels at eight colours map to 3 with bold, shown as 3 + 8 = 11 where bold brightens and as
  // plain 3 where it doesn't. The sum stays within sixteen entries only while bold comes with a
  // foreground below 8.
  const int foreground_index = colours.foreground + (colours.bold && mode.bold_brightens ? 8 : 0);
  return {palette[foreground_index], palette[colours.background]};
}

// Every text the screens draw is in one of these; the header's shadow
// ((1, 0) half blocks and (0, 0) blanks) is drawing, not text.
constexpr struct {
  const char* name;
  int foreground, background;
} kTextPairs[] = {{"labels", 14, 1}, {"values", 14, 6}, {"edit", 15, 6}};

// The ratios are printed for each mode even when the test passes, so a palette change can be
// judged by how far it moved them. EXPECT rather than ASSERT lets the remaining pairs and modes
// still be measured after a failure.
TEST(ColourContrast, EveryTextStandsOutThreeToOneInEveryModeAndPalette) {
  for (const ShownMode& mode : kShownModes) {
    std::string line = std::string(mode.name) + ":";
    for (const auto& pair : kTextPairs) {
      const ShownPair colours = shown(pair.foreground, pair.background, mode);
      const double ratio = testing::contrast(colours.foreground, colours.background);
      char figure[48];
      std::snprintf(figure, sizeof figure, " %s %.2f", pair.name, ratio);
      line += figure;
      EXPECT_GE(ratio, 3.0) << pair.name << " in " << mode.name;
    }
    std::printf("%s\n", line.c_str());
  }
}

// The tolerance of 0.005 holds each ratio to its two written decimals, so even a small shift in
// either colour's mapping is likely to show here while still clearing the 3.0 floor above.
TEST(ColourContrast, TheConsoleAnd256ColoursShowWhatTheyShowedBefore) {
  // Values on the console and in 256 colours: 4.91 and 4.42 to 1.
  EXPECT_NEAR(testing::contrast(shown(14, 6, kShownModes[1]).foreground, shown(14, 6, kShownModes[1]).background), 4.91,
              0.005);
  EXPECT_NEAR(testing::contrast(shown(14, 6, kShownModes[5]).foreground, shown(14, 6, kShownModes[5]).background), 4.42,
              0.005);
}

}  // namespace
}  // namespace varnethil
