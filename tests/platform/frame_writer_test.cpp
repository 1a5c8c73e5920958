#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace varnethil {
namespace {

// Codes a test can read: <0> reset, <b> bold, <r> reverse, <A>/<a> line
// drawing on/off, <@row,column> a move, <|column> a move along the row,
// <f N>/<g N> the colours.
TerminalCodes readable_codes() {
  TerminalCodes codes;
  codes.reset = "<0>";
  codes.default_colours = "<op>";
  codes.bold = "<b>";
  codes.reverse = "<r>";
  codes.alternate_on = "<A>";
  codes.alternate_off = "<a>";
  codes.move = [](int row, int column) { return "<@" + std::to_string(row) + "," + std::to_string(column) + ">"; };
  codes.move_in_row = [](int column) { return "<|" + std::to_string(column) + ">"; };
  codes.foreground = [](int index) { return "<f " + std::to_string(index) + ">"; };
  codes.background = [](int index) { return "<g " + std::to_string(index) + ">"; };
  codes.line_drawing['q'] = {'q', true};   // horizontal line from the alternate set
  codes.line_drawing['a'] = {':', false};  // shade: a plain stand-in only
  return codes;
}

struct Canvas {
  Frame frame{};
  void text(int row, int column, const std::string& s, int fg, int bg) {
    for (std::size_t i = 0; i < s.size(); ++i)
      frame[(row - 1) * kScreenColumns + column - 1 + static_cast<int>(i)] =
          Cell{static_cast<std::uint8_t>(s[i]), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  }
};

struct Written {
  bool ok;
  std::string bytes;
  Pen pen;
  std::optional<TerminalPlace> cursor;
};

Written write(const Frame& before, const Frame& after, ColourDepth depth, bool unicode, Pen pen = {},
              std::optional<TerminalPlace> cursor = std::nullopt, std::optional<TerminalPlace> put = std::nullopt,
              const TerminalCodes& codes = readable_codes()) {
  Written w{false, {}, pen, cursor};
  const FrameWriter writer{codes, depth, unicode};
  w.ok = writer.write(after, changed_runs(&before, after), w.pen, w.cursor, put, w.bytes);
  return w;
}

TEST(FrameWriter, HighlightMoveSendsOnlyThePenChangesNeededAndNoResetAtTheEnd) {
  // Menu entries: yellow on blue, the highlighted one yellow on brown.
  Canvas before, after;
  before.text(7, 32, "Edit", 14, 6);
  before.text(8, 35, "Save", 14, 1);
  after.text(7, 32, "Edit", 14, 1);
  after.text(8, 35, "Save", 14, 6);
  // The pen the terminal still holds from the frame before: yellow on brown.
  const Pen held{fixed_256_index(14), fixed_256_index(6)};
  const Written w = write(before.frame, after.frame, ColourDepth::k256, true, held);
  ASSERT_TRUE(w.ok);
  // The second run changes only the background; nothing resets at the end.
  EXPECT_EQ(w.bytes, "<@6,31><g 19>Edit<@7,34><g 130>Save");
  EXPECT_EQ(w.pen, (Pen{227, 130}));
  EXPECT_EQ(w.cursor, (TerminalPlace{7, 38}));
}

TEST(FrameWriter, UnchangedFrameSendsNothing) {
  Canvas canvas;
  canvas.text(3, 3, "same", 14, 1);
  const Written w = write(canvas.frame, canvas.frame, ColourDepth::k256, true, Pen{227, 19}, TerminalPlace{0, 0});
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.bytes, "");
}

TEST(FrameWriter, CursorPutBackOnlyWhereItIsNotAlready) {
  Canvas before, after;
  after.text(2, 5, "ab", 7, 0);
  const Pen grey_on_black{ansi_index(7), ansi_index(0)};
  struct Case {
    std::optional<TerminalPlace> put;
    const char* expected;
  };
  const Case cases[] = {
      {std::nullopt, "<@1,4>ab"},           // hidden: stays after the text
      {TerminalPlace{1, 6}, "<@1,4>ab"},    // already there
      {TerminalPlace{1, 2}, "<@1,4>ab<|2>"},  // same row: the shorter move
      {TerminalPlace{9, 0}, "<@1,4>ab<@9,0>"},
  };
  for (const Case& c : cases) {
    const Written w = write(before.frame, after.frame, ColourDepth::kSixteen, true, grey_on_black, std::nullopt, c.put);
    EXPECT_EQ(w.bytes, c.expected);
  }
}

TEST(FrameWriter, RunsAlongOneRowMoveAlongIt) {
  Canvas before, after;
  after.text(4, 10, "x", 7, 0);
  after.text(4, 20, "y", 7, 0);
  const Written w = write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0});
  EXPECT_EQ(w.bytes, "<@3,9>x<|19>y");
}

TEST(FrameWriter, AfterTheLastColumnTheCursorIsNotKnown) {
  Canvas before, after;
  after.text(5, 79, "ab", 7, 0);
  const Written w = write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0}, std::nullopt,
                          TerminalPlace{4, 0});
  // The terminal may hold the cursor at the margin: a full move, not one along the row.
  EXPECT_EQ(w.bytes, "<@4,78>ab<@4,0>");
}

TEST(FrameWriter, EightColoursTakeBoldAwayOnlyByResetting) {
  Canvas before, after;
  after.text(1, 1, "A", 14, 1);  // bright yellow: yellow and bold
  after.text(1, 2, "b", 7, 1);   // grey: bold must go
  const Written w = write(before.frame, after.frame, ColourDepth::kEight, true, Pen{7, 0});
  EXPECT_EQ(w.bytes, "<@0,0><b><f 3><g 4>A<0><f 7><g 4>b");
  EXPECT_EQ(w.pen, (Pen{7, 4, false, false, false}));
}

TEST(FrameWriter, NoColoursShowTheHighlightReversed) {
  Canvas before, after;
  after.text(1, 1, "ab", 14, 6);  // highlighted
  after.text(1, 3, "c", 14, 1);   // plain
  const Written w = write(before.frame, after.frame, ColourDepth::kNone, true);
  EXPECT_EQ(w.bytes, "<@0,0><r>ab<0>c");
}

TEST(FrameWriter, GlyphsAsUtf8OrAsTheTerminalsLineDrawing) {
  Canvas before, after;
  after.frame[0] = Cell{0xC4, 7, 0};  // horizontal line
  after.frame[1] = Cell{0xC4, 7, 0};
  after.frame[2] = Cell{0xB0, 7, 0};  // light shade
  after.frame[3] = Cell{'x', 7, 0};
  const Pen grey{7, 0};
  EXPECT_EQ(write(before.frame, after.frame, ColourDepth::kSixteen, true, grey).bytes,
            "<@0,0>\xE2\x94\x80\xE2\x94\x80\xE2\x96\x91x");
  // Without Unicode: the line from the alternate set, left before a plain
  // stand-in and before anything else is written.
  const Written ascii = write(before.frame, after.frame, ColourDepth::kSixteen, false, grey);
  EXPECT_EQ(ascii.bytes, "<@0,0><A>qq<a>:x");
  EXPECT_FALSE(ascii.pen.alternate);
}

TEST(FrameWriter, ResetLeavesTheLineDrawingSetFirst) {
  Canvas before, after;
  after.frame[0] = Cell{0xC4, 15, 0};  // bright white line: bold in eight colours
  after.frame[1] = Cell{'x', 7, 0};
  const Written w = write(before.frame, after.frame, ColourDepth::kEight, false, Pen{7, 0});
  EXPECT_EQ(w.bytes, "<@0,0><b><A>q<a><0><f 7><g 0>x");
}

TEST(FrameWriter, LastCellRefusedWhereWritingItWouldScroll) {
  Canvas before, after;
  after.text(25, 80, "z", 7, 0);
  TerminalCodes scrolling = readable_codes();
  scrolling.last_cell_writable = false;
  EXPECT_FALSE(write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0}, std::nullopt, std::nullopt,
                     scrolling)
                   .ok);
  EXPECT_TRUE(write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0}).ok);
}

}  // namespace
}  // namespace varnethil
