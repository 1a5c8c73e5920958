// The drawing primitives and the layer operations every screen relies on.
#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// The 200 characters are cut to 127, which is 100 'a' and 27 'b'. Row 1 takes 80 'a', and the
// remaining 47 wrap to row 2.
TEST(ScreenPrintf, WritesAtMost127CharactersAndNothingBeyond) {
  TestApp t;
  t.screen.set_text_place(1, 1, 14, 1);
  t.screen.screen_printf("%s%s", std::string(100, 'a').c_str(), std::string(100, 'b').c_str());
  EXPECT_EQ(t.text(1, 1, 80), std::string(80, 'a'));
  EXPECT_EQ(t.text(2, 1, 47), std::string(20, 'a') + std::string(27, 'b'));
  // Still 7 on 0, so not even a blank in the text colours was written there.
  EXPECT_EQ(t.cell(2, 48), (Cell{' ', 7, 0})) << "the 128th character is not written";
  EXPECT_EQ(t.screen.model().row(), 2);
  EXPECT_EQ(t.screen.model().column(), 48);
}

TEST(ScreenPrintf, ConversionsTheScreensUse) {
  TestApp t;
  const std::uint16_t big16 = 65535;
  const std::uint32_t big32 = 4294967295u;
  t.screen.set_text_place(3, 1, 14, 1);
  // The 16-bit value is passed as an int, so %5d shows 65535 and not -1. The casts make the
  // arguments match %lu and %ld on platforms where long is wider than 32 bits.
  t.screen.screen_printf("%5d|%-4d|%02X|%c|%lu|%ld", big16, 7, 0x0A, 'x', static_cast<unsigned long>(big32),
                         static_cast<long>(123456));
  EXPECT_EQ(t.text(3, 1, 33), "65535|7   |0A|x|4294967295|123456");
}

TEST(PrintAt, PlacesColoursAndCutsLikeTheTwoPrimitives) {
  TestApp t;
  // The limit applies to the formatted text as a whole: 130 'c' already exceed it, so the "|9"
  // never appears.
  t.screen.print_at(4, 70, Colours{15, 4}, "%s|%d", std::string(130, 'c').c_str(), 9);
  // 127 characters from row 4 column 70: 11 there, 80 on row 5, 36 on row 6.
  EXPECT_EQ(t.text(4, 70, 11), std::string(11, 'c'));
  EXPECT_TRUE(t.colours(4, 70, 11, 15, 4));
  // The cell left of the start keeps its old colours, so column 70 is really the first one
  // written.
  EXPECT_EQ(t.cell(4, 69), (Cell{' ', 7, 0}));
  EXPECT_EQ(t.text(6, 1, 37), std::string(36, 'c') + " ");
  EXPECT_EQ(t.screen.model().row(), 6);
  EXPECT_EQ(t.screen.model().column(), 37);
  t.screen.print_at(8, 2, kValueColours, "%03u", 7u);
  EXPECT_EQ(t.text(8, 1, 5), " 007 ");
  EXPECT_TRUE(t.colours(8, 2, 3, 14, 6));
}

// The corners given are row 7, column 30 and row 18, column 50, and all four edges belong to the
// box. Outside it the cells must keep the 14 on 1 that clear_screen took from the current colours.
TEST(DrawBox, DoubleFrameAroundBlanksAllInTheGivenColours) {
  TestApp t;
  t.screen.set_text_place(1, 1, 14, 1);
  t.screen.clear_screen();
  t.screen.draw_box(7, 30, 18, 50, 14, 14);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 7 && row <= 18 && column >= 30 && column <= 50;
      if (!inside) {
        EXPECT_EQ(t.cell(row, column), (Cell{' ', 14, 1})) << row << "," << column;
        continue;
      }
      const bool top = row == 7, bottom = row == 18, left = column == 30, right = column == 50;
      // Stays a blank for cells off the frame, so the inside must have been blanked in the box's
      // colours.
      int code = ' ';
      // Corners are tested before edges because a corner cell also lies on the top or bottom row
      // and would otherwise expect 205.
      if (top && left)
        code = 201;
      else if (bottom && left)
        code = 200;
      else if (top && right)
        code = 187;
      else if (bottom && right)
        code = 188;
      else if (top || bottom)
        code = 205;
      else if (left || right)
        code = 186;
      EXPECT_EQ(t.cell(row, column), (Cell{static_cast<std::uint8_t>(code), 14, 6})) << row << "," << column;
    }
  }
}

TEST(WaitMs, HoldsForTheWholeDurationAndNotAtAllForNoneOrLess) {
  struct Case {
    std::int32_t start, duration, end;
  };
  for (const Case& c : {Case{0, 300, 300}, Case{5000, 200, 5200}, Case{40, 0, 40}, Case{40, -7, 40}}) {
    HeadlessBackend backend;
    Screen screen(backend);
    // Starting at 5000 tells a wait of 200 ms, ending at 5200, from one that runs until the clock
    // reads 200.
    backend.advance_clock(c.start);
    screen.wait_ms(c.duration);
    EXPECT_EQ(backend.clock_ms(), c.end) << c.start << "+" << c.duration;
  }
}

TEST(SetVideoMode, LeavesABlankGreyScreenAtTheTopLeftAndTheCursorAsItWas) {
  for (bool cursor : {true, false}) {
    TestApp t;
    // Moves the position and changes the colours first, so the defaults checked below can only
    // come from the mode change.
    t.screen.set_text_place(9, 9, 14, 1);
    t.screen.screen_printf("text");
    t.screen.set_cursor_visible(cursor);
    t.screen.set_video_mode(3, 50);
    // ASSERT stops at the first wrong cell; EXPECT would report every cell of the screen.
    for (const Cell& c : t.screen.model().cells()) ASSERT_EQ(c, (Cell{' ', 7, 0}));
    EXPECT_EQ(t.screen.model().row(), 1);
    EXPECT_EQ(t.screen.model().column(), 1);
    EXPECT_EQ(t.screen.model().foreground(), 7);
    EXPECT_EQ(t.screen.model().background(), 0);
    EXPECT_EQ(t.screen.model().cursor_visible(), cursor);
    // Has to be an ASSERT, since the next line reads element 0.
    ASSERT_EQ(t.backend.mode_changes().size(), 1u);
    EXPECT_EQ(t.backend.mode_changes()[0], (VideoConfig{3, 50}));
  }
}

}  // namespace
}  // namespace varnethil
