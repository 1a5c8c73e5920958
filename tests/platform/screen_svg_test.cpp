/*
 * Renders small screen models to SVG and looks for exact element strings in the result. Cells are
 * 10 wide and 20 high, so the cell at row r and column c has its corner at x = (c - 1) * 10 and y
 * = (r - 1) * 20, and a glyph's baseline lies 15 below that corner. The checks match literal tags,
 * so the order of attributes and the number format count as part of the expected output.
 */
#include "platform/headless/screen_svg.h"

#include <gtest/gtest.h>

#include <string>

namespace varnethil {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// With the cursor hidden, its rectangle can't be mistaken for part of what a test draws.
ScreenModel blank_model() {
  ScreenModel model;
  model.set_cursor_visible(false);
  return model;
}

TEST(ScreenSvg, CellInValueColoursIsBrownRectWithYellowGlyph) {
  ScreenModel model = blank_model();
  model.set_place(5, 10);
  model.set_colours(14, 14);  // shows as yellow on brown
  model.write_text("A");
  const std::string svg = screen_to_svg(model);
  // Row 5, column 10: x = 9 * 10 = 90, y = 4 * 20 = 80, baseline 80 + 15 = 95.
  EXPECT_TRUE(contains(svg, "<rect x=\"90\" y=\"80\" width=\"10\" height=\"20\" fill=\"#AA5500\"/>")) << svg;
  EXPECT_TRUE(contains(svg, "<text x=\"90\" y=\"95\" fill=\"#FFFF55\">A</text>")) << svg;
  // The rest of the row stays black on either side.
  EXPECT_TRUE(contains(svg, "<rect x=\"0\" y=\"80\" width=\"90\" height=\"20\" fill=\"#000000\"/>"));
  EXPECT_TRUE(contains(svg, "<rect x=\"100\" y=\"80\" width=\"700\" height=\"20\" fill=\"#000000\"/>"));
}

TEST(ScreenSvg, GlyphsAreCodePage437AsUnicode) {
  const struct {
    std::uint8_t code;
    const char* shown;
  } cases[] = {
      {205, "\u2550"}, {186, "\u2551"}, {201, "\u2554"}, {188, "\u255D"}, {11, "\u2642"},
      {12, "\u2640"},  {130, "\u00E9"}, {1, "\u263A"},   {'<', "&lt;"},   {'&', "&amp;"},
  };
  for (const auto& c : cases) {
    // A fresh model puts each glyph in the top left cell, so one expected position serves for all
    // the codes.
    ScreenModel model = blank_model();
    model.set_colours(15, 1);
    model.write_char(c.code);
    const std::string svg = screen_to_svg(model);
    EXPECT_TRUE(contains(svg, std::string("<text x=\"0\" y=\"15\" fill=\"#FFFFFF\">") + c.shown + "</text>"))
        << "code " << int{c.code} << "\n"
        << svg;
  }
}

TEST(ScreenSvg, GlyphRunsOfOneForegroundShareATextElement) {
  ScreenModel model = blank_model();
  model.set_colours(14, 1);
  model.write_text("Hi");
  model.set_colours(15, 1);
  model.write_text("!");
  model.set_colours(14, 1);
  model.write_text(" ok");
  const std::string svg = screen_to_svg(model);
  // The x list holds one position per glyph.
  EXPECT_TRUE(contains(svg, "<text x=\"0 10\" y=\"15\" fill=\"#FFFF55\">Hi</text>")) << svg;
  EXPECT_TRUE(contains(svg, "<text x=\"20\" y=\"15\" fill=\"#FFFFFF\">!</text>")) << svg;
  // A blank ends a run; nothing is drawn for it but its background.
  EXPECT_TRUE(contains(svg, "<text x=\"40 50\" y=\"15\" fill=\"#FFFF55\">ok</text>")) << svg;
}

TEST(ScreenSvg, HalfBlocksAreExactRectanglesInTheForeground) {
  ScreenModel model = blank_model();
  model.set_place(1, 50);
  model.set_colours(1, 0);
  model.write_char(223);  // upper half
  model.set_place(4, 30);
  model.write_char(220);  // lower half
  const std::string svg = screen_to_svg(model);
  EXPECT_TRUE(contains(svg, "<rect x=\"490\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000AA\"/>")) << svg;
  // Row 4 starts at y = 60, so its lower half starts at 70.
  EXPECT_TRUE(contains(svg, "<rect x=\"290\" y=\"70\" width=\"10\" height=\"10\" fill=\"#0000AA\"/>")) << svg;
  // The other cells are blank, so a text element could only come from the half blocks.
  EXPECT_FALSE(contains(svg, "<text"));
}

TEST(ScreenSvg, CursorIsDrawnOnlyWhenShown) {
  ScreenModel model = blank_model();
  model.set_place(16, 2);
  model.set_colours(14, 14);
  model.write_text("5");
  // Writing moved the place to column 3; the cursor is wanted on the 5 itself.
  model.set_place(16, 2);
  // Row 16 starts at y = 300, so the bar covers 317 to 319, in the current foreground 14.
  const std::string cursor = "<rect x=\"10\" y=\"317\" width=\"10\" height=\"2\" fill=\"#FFFF55\"/>";
  EXPECT_FALSE(contains(screen_to_svg(model), cursor));
  model.set_cursor_visible(true);
  EXPECT_TRUE(contains(screen_to_svg(model), cursor)) << screen_to_svg(model);
}

TEST(ScreenSvg, PaletteIsTheTextModeOne) {
  EXPECT_STREQ(text_mode_rgb(0), "#000000");
  EXPECT_STREQ(text_mode_rgb(1), "#0000AA");
  EXPECT_STREQ(text_mode_rgb(4), "#AA0000");
  EXPECT_STREQ(text_mode_rgb(6), "#AA5500");
  EXPECT_STREQ(text_mode_rgb(7), "#AAAAAA");
  EXPECT_STREQ(text_mode_rgb(8), "#555555");
  EXPECT_STREQ(text_mode_rgb(14), "#FFFF55");
  EXPECT_STREQ(text_mode_rgb(15), "#FFFFFF");
}

}  // namespace
}  // namespace varnethil
