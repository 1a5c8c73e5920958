#include "platform/terminal/colour_mapping.h"

#include <gtest/gtest.h>

namespace varnethil {
namespace {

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

TEST(ColourMapping, AnsiIndexSwapsRedAndBlue) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(ansi_index(colour), expected[colour]) << colour;
}

TEST(ColourMapping, FixedColoursNearestTheTextPalette) {
  // Never 0-15, which follow the user's theme.
  for (int colour = 0; colour < 16; ++colour) EXPECT_GE(fixed_256_index(colour), 16) << colour;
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
};
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

class ColourMappingCases : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ColourMappingCases, Maps) {
  const MappingCase& c = GetParam();
  EXPECT_EQ(map_colours(c.foreground, c.background, c.depth), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, ColourMappingCases,
    ::testing::Values(MappingCase{"LabelsAt256", 14, 1, ColourDepth::k256, {227, 19, false, false}},
                      MappingCase{"ValuesAt256", 14, 6, ColourDepth::k256, {227, 130, false, false}},
                      MappingCase{"LabelsAt16", 14, 1, ColourDepth::kSixteen, {11, 4, false, false}},
                      MappingCase{"ValuesAt16", 14, 6, ColourDepth::kSixteen, {11, 3, false, false}},
                      MappingCase{"RedAt16", 4, 4, ColourDepth::kSixteen, {1, 1, false, false}},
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

TEST(ColourMapping, BackgroundAboveSevenShowsByItsLowBits) {
  EXPECT_EQ(map_colours(14, 14, ColourDepth::k256), map_colours(14, 6, ColourDepth::k256));
  EXPECT_EQ(map_colours(15, 14, ColourDepth::kNone), map_colours(15, 6, ColourDepth::kNone));
}

}  // namespace
}  // namespace varnethil
