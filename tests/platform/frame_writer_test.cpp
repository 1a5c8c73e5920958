#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  std::string bytes;
  Pen pen;
  std::optional<TerminalPlace> cursor;
};

Written write(const Frame& before, const Frame& after, ColourDepth depth, bool unicode, Pen pen = {},
              std::optional<TerminalPlace> cursor = std::nullopt, std::optional<TerminalPlace> put = std::nullopt,
              const TerminalCodes& codes = readable_codes()) {
  FrameWriter writer{codes, depth, AnsiPalette::kVga, unicode, kScreenRows};
  writer.assume(pen, cursor);
  Written w{{}, pen, cursor};
  writer.write(after, changed_runs(&before, after), put, w.bytes);
  w.pen = writer.pen();
  w.cursor = writer.cursor();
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
  // The second run changes only the background; nothing resets at the end.
  EXPECT_EQ(w.bytes, "<@6,31><g 19>Edit<@7,34><g 130>Save");
  EXPECT_EQ(w.pen, (Pen{227, 130}));
  EXPECT_EQ(w.cursor, (TerminalPlace{7, 38}));
}

TEST(FrameWriter, UnchangedFrameSendsNothing) {
  Canvas canvas;
  canvas.text(3, 3, "same", 14, 1);
  const Written w = write(canvas.frame, canvas.frame, ColourDepth::k256, true, Pen{227, 19}, TerminalPlace{0, 0});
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
      {std::nullopt, "<@1,4>ab"},             // hidden: stays after the text
      {TerminalPlace{1, 6}, "<@1,4>ab"},      // already there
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
  const Written w =
      write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0}, std::nullopt, TerminalPlace{4, 0});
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

TEST(FrameWriter, LastCellLeftAsItIsWhereWritingItWouldScroll) {
  Canvas before, after;
  after.text(25, 79, "yz", 7, 0);
  TerminalCodes scrolling = readable_codes();
  scrolling.last_cell_writable = false;
  const std::string left =
      write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0}, std::nullopt, std::nullopt, scrolling)
          .bytes;
  EXPECT_NE(left.find('y'), std::string::npos) << left;
  EXPECT_EQ(left.find('z'), std::string::npos) << left;
  EXPECT_NE(write(before.frame, after.frame, ColourDepth::kSixteen, true, Pen{7, 0}).bytes.find("yz"),
            std::string::npos);
}

// --- Whole frames, with the terminal's erases ---

TerminalCodes erasing_codes() {
  TerminalCodes codes = readable_codes();
  codes.erase_line = "<el>";
  codes.erase_below = "<ed>";
  codes.clear_all = "<cl>";
  codes.erase_characters = [](int count) { return "<X" + std::to_string(count) + ">"; };
  codes.erases_in_background = true;
  return codes;
}

// A terminal that understands the readable codes: what it shows, cell by
// cell, as glyph and pen. Erases fill with the pen's background (bce). One
// that `wraps` is as wide as the frame: a glyph after the last column goes
// to the start of the next row.
struct ReadableTerminal {
  struct Shown {
    std::string glyph = " ";
    Pen pen;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  std::vector<Shown> cells = std::vector<Shown>(kScreenRows * kScreenColumns);
  Pen pen;
  int row = 0, column = 0;
  bool wraps = false;

  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] != '<') {
        if (wraps && column >= kScreenColumns) ++row, column = 0;
        const std::size_t length = (static_cast<unsigned char>(bytes[i]) & 0xE0) == 0xC0   ? 2
                                   : (static_cast<unsigned char>(bytes[i]) & 0xF0) == 0xE0 ? 3
                                                                                           : 1;
        if (row < kScreenRows && column < kScreenColumns)
          cells[row * kScreenColumns + column] = {bytes.substr(i, length), pen};
        ++column;
        i += length;
        continue;
      }
      const std::size_t end = bytes.find('>', i);
      const std::string code = bytes.substr(i + 1, end - i - 1);
      i = end + 1;
      if (code == "0")
        pen = Pen{};
      else if (code == "b")
        pen.bold = true;
      else if (code == "r")
        pen.reverse = true;
      else if (code == "A")
        pen.alternate = true;
      else if (code == "a")
        pen.alternate = false;
      else if (code[0] == 'f')
        pen.foreground = std::stoi(code.substr(2));
      else if (code[0] == 'g')
        pen.background = std::stoi(code.substr(2));
      else if (code[0] == '@')
        row = std::stoi(code.substr(1)), column = std::stoi(code.substr(code.find(',') + 1));
      else if (code[0] == '|')
        column = std::stoi(code.substr(1));
      else if (code == "cl") {
        for (Shown& cell : cells) cell = {" ", pen};
        row = column = 0;
      } else if (code[0] == 'X')
        for (int at = 0; at < std::stoi(code.substr(1)) && column + at < kScreenColumns; ++at)
          cells[row * kScreenColumns + column + at] = {" ", pen};
      else if (code == "el" || code == "ed") {
        const int to = code == "el" ? (row + 1) * kScreenColumns : kScreenRows * kScreenColumns;
        for (int at = row * kScreenColumns + column; at < to; ++at) cells[at] = {" ", pen};
      } else {
        ADD_FAILURE() << "unknown code <" << code << ">";
      }
    }
  }

  // What the frame looks like drawn cell by cell at this depth.
  static std::vector<Shown> of(const Frame& frame, const FrameWriter& writer) {
    std::vector<Shown> cells(frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
      std::string_view glyph;
      cells[i].pen = writer.pen_for(frame[i], glyph);
      cells[i].glyph = glyph;
    }
    return cells;
  }
};

// A blank shows no foreground: two cells look alike when glyph, background
// and attributes agree, and the foreground too unless both are blanks.
bool look_alike(const std::vector<ReadableTerminal::Shown>& a, const std::vector<ReadableTerminal::Shown>& b,
                int& where) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    Pen pa = a[i].pen, pb = b[i].pen;
    if (a[i].glyph == " " && b[i].glyph == " " && !pa.reverse) pa.foreground = pb.foreground;
    if (a[i].glyph != b[i].glyph || !(pa == pb)) {
      where = static_cast<int>(i);
      return false;
    }
  }
  return true;
}

struct FrameCase {
  const char* name;
  ColourDepth depth;
  bool bce;
  Frame before, after;
  const char* erases;  // which erases the bytes should use: "", "el", "ed"
  bool last_cell_writable = true;
  const char* sent = nullptr;    // bytes that must be among those sent
  const char* unsent = nullptr;  // and bytes that must not
};
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

Frame filled(int fg, int bg) {
  Frame frame;
  frame.fill(Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
  return frame;
}

Frame with_text(Frame frame, int row, int column, const std::string& s, int fg, int bg) {
  for (std::size_t i = 0; i < s.size(); ++i)
    frame[(row - 1) * kScreenColumns + column - 1 + static_cast<int>(i)] =
        Cell{static_cast<std::uint8_t>(s[i]), static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  return frame;
}

Frame row_filled(Frame frame, int row, int from_column, int fg, int bg) {
  for (int c = from_column; c <= kScreenColumns; ++c)
    frame[(row - 1) * kScreenColumns + c - 1] = Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  return frame;
}

std::vector<FrameCase> frame_cases() {
  const Frame menu = with_text(with_text(filled(14, 1), 7, 32, "Edit Armour", 14, 1), 24, 1, "Hit ENTER", 14, 1);
  const Frame grid = with_text(with_text(filled(14, 1), 5, 1, "Virtue of Honesty      :", 14, 1), 5, 25, "5", 15, 6);
  return {
      {"NewScreenErasesBelowTheFirstChangeThenWritesOnlyTheText", ColourDepth::k256, true, menu,
       with_text(grid, 1, 1, "", 14, 1), "ed"},
      {"FirstScreenOverTheBlackOneErasesItInTheNewBackground", ColourDepth::kSixteen, true, filled(7, 0), menu, "ed"},
      {"ARowsBlankEndInANewColourGoesByOneErase", ColourDepth::k256, true, menu, row_filled(menu, 12, 10, 14, 6), "el"},
      {"ARowsBlankEndUpToTheLastCellWhereWritingItWouldScroll", ColourDepth::kSixteen, true, menu,
       row_filled(menu, 25, 1, 7, 0), "el", false},
      {"WithoutBceNothingIsErased", ColourDepth::k256, false, filled(7, 0), menu, ""},
      // A bright foreground at eight colours is bold: its blanks are not
      // plain, so an erase could not stand for them.
      {"BoldBlanksAreWrittenNotErased", ColourDepth::kEight, true, menu, row_filled(menu, 12, 1, 14, 4), ""},
      {"ReverseBlanksAreWrittenNotErased", ColourDepth::kNone, true, filled(7, 0),
       row_filled(filled(7, 0), 3, 1, 14, 6), ""},
      {"SmallChangeWritesOnlyTheChangedCells", ColourDepth::k256, true, menu,
       with_text(menu, 7, 32, "Edit Armour", 14, 6), ""},
      // The spaces between words cost less than a move over them.
      {"WordsBridgeTheUnchangedSpacesBetweenThem", ColourDepth::k256, true, filled(14, 1),
       with_text(filled(14, 1), 10, 1, "Changes have been made!", 14, 1), "", true, "Changes have been made!", "<|"},
      // A typed digit blanks the rest of its field: one erase, after which
      // the cursor is already behind the digit.
      {"AFieldsBlankEndGoesByOneErase", ColourDepth::k256, true, with_text(menu, 5, 20, "123456", 15, 6),
       with_text(menu, 5, 20, "7     ", 15, 6), "", true, "7<X5>", "7 "},
      // The pen already holds the row's blank: erasing first saves changing
      // back to it after the field.
      {"ARowErasedFromItsFirstChangeThenTheFieldWrittenOverIt", ColourDepth::k256, true,
       with_text(menu, 16, 2, "Hit Points (0-999)", 14, 1), with_text(menu, 16, 2, "200  ", 15, 6), "el", true,
       "<el><f"},
  };
}

class WholeFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(WholeFrames, BytesTurnTheShownFrameIntoTheNextByTheCheapestErases) {
  const FrameCase& c = GetParam();
  TerminalCodes codes = erasing_codes();
  codes.erases_in_background = c.bce;
  codes.last_cell_writable = c.last_cell_writable;
  FrameWriter writer{codes, c.depth, AnsiPalette::kVga, true, kScreenRows};
  // The terminal shows `before`, drawn cell by cell, with its last pen.
  ReadableTerminal terminal;
  std::string first;
  {
    TerminalCodes drawing = codes;
    drawing.last_cell_writable = true;
    FrameWriter drawer{drawing, c.depth, AnsiPalette::kVga, true, kScreenRows};
    drawer.write(c.before, changed_runs(nullptr, c.before), std::nullopt, first);
    writer.assume(drawer.pen(), drawer.cursor());
  }
  terminal.feed(first);
  ASSERT_EQ(terminal.pen, writer.pen());
  const Pen pen = writer.pen();

  std::string bytes;
  writer.write_frame(c.before, c.after, TerminalPlace{4, 24}, bytes);
  terminal.feed(bytes);
  int where = -1;
  EXPECT_TRUE(look_alike(terminal.cells, ReadableTerminal::of(c.after, writer), where))
      << "first wrong cell at row " << where / kScreenColumns + 1 << " column " << where % kScreenColumns + 1 << "\n"
      << bytes;
  EXPECT_EQ(terminal.pen, writer.pen()) << "pen left as the terminal holds it";
  EXPECT_EQ(terminal.row, 4);
  EXPECT_EQ(terminal.column, 24);
  EXPECT_EQ(bytes.find("<el>") != std::string::npos, std::string(c.erases) == "el") << bytes;
  EXPECT_EQ(bytes.find("<ed>") != std::string::npos, std::string(c.erases) == "ed") << bytes;
  if (c.sent) {
    EXPECT_NE(bytes.find(c.sent), std::string::npos) << bytes;
  }
  if (c.unsent) {
    EXPECT_EQ(bytes.find(c.unsent), std::string::npos) << bytes;
  }

  // Never longer than the changed runs alone, where those can be written.
  FrameWriter by_runs{codes, c.depth, AnsiPalette::kVga, true, kScreenRows};
  by_runs.assume(pen, std::nullopt);
  std::string runs;
  by_runs.write(c.after, changed_runs(&c.before, c.after), TerminalPlace{4, 24}, runs);
  EXPECT_LE(bytes.size(), runs.size() + 16) << "runs alone: " << runs;
}

INSTANTIATE_TEST_SUITE_P(Erases, WholeFrames, ::testing::ValuesIn(frame_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameWriter, FirstFrameIsOneClearInItsCommonestBackgroundThenItsText) {
  const Frame menu = with_text(with_text(filled(14, 1), 1, 1, "Current Date:", 14, 1), 7, 32, "Edit Armour", 14, 6);
  const TerminalCodes codes = erasing_codes();
  FrameWriter writer{codes, ColourDepth::k256, AnsiPalette::kVga, true, kScreenRows};
  ReadableTerminal terminal;
  terminal.feed("<g 3>Hello, shell");  // whatever the screen held before
  writer.assume(terminal.pen, std::nullopt);
  std::string bytes;
  writer.write_first(menu, std::nullopt, bytes);
  EXPECT_EQ(bytes.rfind("<f 227><g 19><cl>Current Date:", 0), 0u) << bytes;
  terminal.feed(bytes);
  int where = -1;
  EXPECT_TRUE(look_alike(terminal.cells, ReadableTerminal::of(menu, writer), where)) << where << "\n" << bytes;
  EXPECT_EQ(terminal.pen, writer.pen());

  // Where a clear would leave the terminal's own background, the screen is
  // cleared in its own colours and the frame written whole over it.
  TerminalCodes no_bce = erasing_codes();
  no_bce.erases_in_background = false;
  FrameWriter plain{no_bce, ColourDepth::k256, AnsiPalette::kVga, true, kScreenRows};
  ReadableTerminal other;
  other.feed("<g 3>Hello, shell");
  plain.assume(other.pen, TerminalPlace{3, 9});
  std::string whole;
  plain.write_first(menu, std::nullopt, whole);
  EXPECT_EQ(whole.rfind("<0><cl>", 0), 0u) << whole;
  other.feed(whole);
  EXPECT_TRUE(look_alike(other.cells, ReadableTerminal::of(menu, plain), where)) << where << "\n" << whole;
  EXPECT_EQ(other.pen, plain.pen());
}

// On a terminal of 24 rows the frame's row 25 is not shown: nothing of it
// is written, whole frames and first frames alike, and the last cell that
// would scroll is row 24's.
TEST(FrameWriter, TwentyFourRowsWriteNothingOfRow25) {
  Canvas shown, next, next_with_row_25;
  next.text(24, 1, "Hit ENTER to select", 14, 1);
  next_with_row_25 = next;
  next_with_row_25.text(25, 1, "Everything else", 14, 1);
  const TerminalCodes codes = erasing_codes();
  for (const bool first : {false, true}) {
    FrameWriter writer{codes, ColourDepth::k256, AnsiPalette::kVga, true, kFewestShownRows};
    FrameWriter writer_25 = writer;
    std::string bytes, bytes_25;
    if (first) {
      writer.write_first(next.frame, std::nullopt, bytes);
      writer_25.write_first(next_with_row_25.frame, std::nullopt, bytes_25);
    } else {
      writer.write_frame(shown.frame, next.frame, std::nullopt, bytes);
      writer_25.write_frame(shown.frame, next_with_row_25.frame, std::nullopt, bytes_25);
    }
    EXPECT_EQ(bytes_25, bytes) << (first ? "first frame" : "frame");
    EXPECT_EQ(bytes.find("Everything"), std::string::npos);
  }
  EXPECT_EQ(changed_runs(&shown.frame, next_with_row_25.frame, kFewestShownRows),
            changed_runs(&shown.frame, next.frame, kFewestShownRows));

  TerminalCodes scrolling = erasing_codes();
  scrolling.last_cell_writable = false;
  Canvas corner;
  corner.text(24, 80, "x", 14, 1);
  FrameWriter short_writer{scrolling, ColourDepth::k256, AnsiPalette::kVga, true, kFewestShownRows};
  std::string bytes;
  short_writer.write(corner.frame, changed_runs(&shown.frame, corner.frame, kFewestShownRows), std::nullopt, bytes);
  EXPECT_EQ(bytes.find('x'), std::string::npos) << bytes;
}

// --- Whole screens: the first frame, after a resize, after Ctrl-L ---

struct ScreenSize {
  const char* name;
  int rows, columns;
  bool bce;
  ColourDepth depth;
};
void PrintTo(const ScreenSize& c, std::ostream* out) { *out << c.name; }

class WholeScreen : public ::testing::TestWithParam<ScreenSize> {};

// Whatever the terminal showed and whatever pen it was left in (the shell's
// screen, another program's text over the program's), the screen is cleared
// once and the frame drawn whole, at any size it can show.
TEST_P(WholeScreen, IsDrawnWholeOverWhateverItShowed) {
  const ScreenSize& c = GetParam();
  const Frame menu =
      with_text(with_text(with_text(filled(14, 1), 1, 1, "Current Date:", 14, 1), 7, 32, "Edit Armour", 14, 6), 24, 1,
                "Hit ENTER to select", 14, 1);
  TerminalCodes codes = erasing_codes();
  codes.erases_in_background = c.bce;
  codes.wraps = true;
  const int shown = std::min(c.rows, kScreenRows);
  FrameWriter writer{codes, c.depth, AnsiPalette::kVga, true, shown, c.columns};
  ReadableTerminal terminal;
  terminal.wraps = c.columns == kScreenColumns;
  terminal.feed("<@3,2><b><g 5>stray text<@20,70>more");
  writer.forget();
  std::string bytes;
  writer.write_first(menu, TerminalPlace{6, 31}, bytes);
  terminal.feed(bytes);
  // The pen was not known: it is reset before anything is drawn.
  EXPECT_EQ(bytes.rfind("<0>", 0), 0u) << bytes;
  EXPECT_EQ((bytes.find("<cl>") != std::string::npos) + 0, 1) << bytes;
  EXPECT_EQ(bytes.find("<cl>", bytes.find("<cl>") + 1), std::string::npos) << "one clear only\n" << bytes;
  int where = -1;
  std::vector<ReadableTerminal::Shown> shown_cells(terminal.cells.begin(),
                                                   terminal.cells.begin() + shown * kScreenColumns);
  std::vector<ReadableTerminal::Shown> wanted = ReadableTerminal::of(menu, writer);
  wanted.resize(shown_cells.size());
  EXPECT_TRUE(look_alike(shown_cells, wanted, where))
      << "first wrong cell at row " << where / kScreenColumns + 1 << " column " << where % kScreenColumns + 1 << "\n"
      << bytes;
  EXPECT_EQ(terminal.pen, writer.pen());
  EXPECT_EQ(terminal.row, 6);
  EXPECT_EQ(terminal.column, 31);
  EXPECT_EQ(bytes.find("Hit ENTER") != std::string::npos, shown >= 24);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeScreen,
                         ::testing::Values(ScreenSize{"Exactly80x25", 25, 80, true, ColourDepth::k256},
                                           ScreenSize{"Exactly80x25WithoutBce", 25, 80, false, ColourDepth::k256},
                                           ScreenSize{"EightColoursWithBce", 25, 80, true, ColourDepth::kEight},
                                           ScreenSize{"NoColoursWithoutBce", 25, 80, false, ColourDepth::kNone},
                                           ScreenSize{"TwentyFourRows", 24, 80, false, ColourDepth::k256},
                                           ScreenSize{"OneColumnWider", 25, 81, false, ColourDepth::k256},
                                           ScreenSize{"Wide", 60, 200, false, ColourDepth::kEight},
                                           ScreenSize{"WideWithBce", 50, 132, true, ColourDepth::k256}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal as wide as the frame, a row written to its last column goes
// on at the start of the next without a move; on a wider one it cannot.
TEST(FrameWriter, RowsWrittenWholeFollowOnWithoutMovesOnlyWhereTheTerminalWraps) {
  TerminalCodes codes = erasing_codes();
  codes.erases_in_background = false;
  codes.wraps = true;
  const Frame menu = with_text(filled(14, 1), 7, 32, "Edit Armour", 14, 6);
  const auto moves_to_row_starts = [&](int columns) {
    FrameWriter writer{codes, ColourDepth::k256, AnsiPalette::kVga, true, kScreenRows, columns};
    std::string bytes;
    writer.write_first(menu, std::nullopt, bytes);
    int moves = 0;
    for (int row = 1; row < kScreenRows; ++row)
      moves += bytes.find("<@" + std::to_string(row) + ",0>") != std::string::npos;
    return moves;
  };
  EXPECT_EQ(moves_to_row_starts(kScreenColumns), 0);
  EXPECT_EQ(moves_to_row_starts(kScreenColumns + 1), kScreenRows - 1);
  codes.wraps = false;
  EXPECT_EQ(moves_to_row_starts(kScreenColumns), kScreenRows - 1);
}

// The notice of a too small terminal: the screen cleared in the terminal's
// own colours and the text at the top left, by whichever clear the terminal
// has.
TEST(FrameWriter, SizeNoticeClearsInTheTerminalsColoursAndShowsItsText) {
  struct Case {
    const char* name;
    const char* clear_all;
    const char* erase_below;
    const char* clears_by;
    const char* after;
  };
  const Case cases[] = {
      {"clear", "<cl>", "<ed>", "<cl>", ""},
      {"home and erase below", "", "<ed>", "<@0,0><ed>", ""},
      {"neither: the row erased after the text", "", "", "<@0,0>", "<el>"},
  };
  for (const Case& c : cases) {
    TerminalCodes codes = erasing_codes();
    codes.clear_all = c.clear_all;
    codes.erase_below = c.erase_below;
    FrameWriter writer{codes, ColourDepth::k256, AnsiPalette::kVga, true, kScreenRows, 60};
    ReadableTerminal terminal;
    terminal.feed("<g 4><@0,0>the program's screen");
    writer.assume(terminal.pen, std::nullopt);
    std::string bytes;
    writer.write_notice("Terminal too small", bytes);
    EXPECT_EQ(bytes, std::string("<0>") + c.clears_by + "Terminal too small" + c.after) << c.name;
    terminal.feed(bytes);
    EXPECT_EQ(terminal.pen, Pen{}) << c.name;
    EXPECT_EQ(writer.cursor(), (TerminalPlace{0, 18})) << c.name;
    std::string row;
    for (int column = 0; column < 20; ++column) row += terminal.cells[column].glyph;
    EXPECT_EQ(row, "Terminal too small  ") << c.name;
  }
}

}  // namespace
}  // namespace varnethil
