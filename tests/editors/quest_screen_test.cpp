#include "editors/quest_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/header.h"
#include "editors/editors.h"
#include "support/test_app.h"

namespace varnethil {
namespace {

using testing::TestApp;

// A party whose quest fields hold a mix of set and clear bits, the widest
// moves value and virtues only a file can bring (500, 65535).
void fill_quest_fields(PartyImage& image) {
  const std::uint16_t virtues[8] = {0, 5, 127, 500, 65535, 42, 99, 1};
  for (int i = 0; i < 8; ++i) image.virtues[i].set(virtues[i]);
  image.runes = 0b10100101;   // Honesty, Valor, Honor, Humility
  image.stones = 0b01000011;  // Blue, Yellow, White
  // Skull and Horn, plus bit 1 and bits 10-15, which have no cell.
  image.quest_items.set(0xFC03 | 0x0100);
  image.moves_made.set(4294967295u);
}

// Rows 5-25 as drawn, trailing blanks dropped.
const char* const kExpectedRows[] = {
    /*  5 */ "Virtue of Honesty      :  0            Blue stone       :Y",
    /*  6 */ "Virtue of Compassion   :  5            Yellow stone     :Y",
    /*  7 */ "Virtue of Valor        :127            Red stone        :N",
    /*  8 */ "Virtue of Justice      :500            Green stone      :N",
    /*  9 */ "Virtue of Sacrifice    :65535          Orange stone     :N",
    /* 10 */ "Virtue of Honor        : 42            Purple stone     :N",
    /* 11 */ "Virtue of Spirituality : 99            White stone      :Y",
    /* 12 */ "Virtue of Humility     :  1            Black stone      :N",
    /* 13 */ "Rune of Honesty        :Y              Skull of Mondain :Y",
    /* 14 */ "Rune of Compassion     :N              Candle of Love   :N",
    /* 15 */ "Rune of Valor          :Y              Book of Truth    :N",
    /* 16 */ "Rune of Justice        :N              Bell of Courage  :N",
    /* 17 */ "Rune of Sacrifice      :N              Key of Love      :N",
    /* 18 */ "Rune of Honor          :Y              Key of Truth     :N",
    /* 19 */ "Rune of Spirituality   :N              Key of Courage   :N",
    /* 20 */ "Rune of Humility       :Y              Horn             :Y",
    /* 21 */ "Moves Made             :4294967295     Wheel            :N",
    /* 22 */ "",
    /* 23 */ "Virtues: 0=Avatar 1-127 good->bad",
    /* 24 */ "Moves Made: 0-4294967295",
    /* 25 */ "Everything else: Y/N  ESCape when done.",
};

// Width of the left value on rows 5-21 (the right value is always one wide).
const int kLeftValueWidth[17] = {3, 3, 3, 3, 5, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 10};

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(QuestScreen, GridValuesAndHelpLinesAsDrawn) {
  TestApp t;
  fill_quest_fields(t.party.image);
  draw_header(t.screen);
  draw_quest_screen(t.app);

  for (int row = 5; row <= 25; ++row) EXPECT_EQ(trimmed(t.row(row)), kExpectedRows[row - 5]) << "row " << row;

  // Values in value colours (yellow on brown); every other cell of the grid
  // and help rows, labels and colons included, in label colours.
  for (int row = 5; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool left_value = row <= 21 && column >= 25 && column < 25 + kLeftValueWidth[row - 5];
      const bool right_value = row <= 21 && column == 58;
      const Cell& cell = t.cell(row, column);
      const int background = left_value || right_value ? 6 : 1;
      EXPECT_EQ(cell.foreground, 14) << row << "," << column;
      EXPECT_EQ(cell.background, background) << row << "," << column;
    }
  }
}

TEST(QuestScreen, LastHelpLineLeavesHeaderAndGridInPlace) {
  TestApp header_only;
  draw_header(header_only.screen);

  TestApp t;
  fill_quest_fields(t.party.image);
  draw_header(t.screen);
  draw_quest_screen(t.app);
  // Row 25 is the screen's last: had it scrolled, rows 1-4 would have moved.
  for (int row = 1; row <= 4; ++row) {
    EXPECT_EQ(t.row(row), header_only.row(row)) << "row " << row;
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(t.cell(row, column), header_only.cell(row, column)) << row << "," << column;
  }
  EXPECT_EQ(trimmed(t.row(5)), kExpectedRows[0]);
  EXPECT_EQ(trimmed(t.row(21)), kExpectedRows[16]);
}

TEST(QuestScreen, RedrawBlanksWhatAWiderVirtueLeftBehind) {
  TestApp t;
  t.party.image.virtues[4].set(65535);
  draw_header(t.screen);
  draw_quest_screen(t.app);
  t.party.image.virtues[4].set(7);
  draw_quest_screen(t.app);
  EXPECT_EQ(t.text(9, 25, 5), "  7  ");
  EXPECT_TRUE(t.colours(9, 25, 3, 14, 6));
  EXPECT_TRUE(t.colours(9, 28, 2, 14, 1));
}

TEST(QuestScreen, EditorOpensHonestyLeftAlignedInEditColours) {
  TestApp t;
  fill_quest_fields(t.party.image);
  t.party.image.virtues[0].set(9);
  t.run_until_script_ends([&] { edit_quest_items(t.app); });
  EXPECT_EQ(t.text(5, 25, 3), "9  ");
  EXPECT_TRUE(t.colours(5, 25, 3, 15, 6));
  EXPECT_EQ(t.screen.model().row(), 5);
  EXPECT_EQ(t.screen.model().column(), 25);
  EXPECT_TRUE(t.screen.model().cursor_visible());
  // Everything else as draw_quest_screen leaves it.
  EXPECT_EQ(trimmed(t.row(6)), kExpectedRows[1]);
  EXPECT_EQ(trimmed(t.row(25)), kExpectedRows[20]);
}

// At 24 rows the help lines stand on rows 22-24, and move as the terminal
// is resized between 24 and 25 rows; everything else, and the field being
// edited with its place and colours, stays.
TEST(QuestScreenRows, HelpLinesFollowTheRowsShownMidEdit) {
  TestApp t;
  fill_quest_fields(t.party.image);
  t.backend.set_shown_rows(24);
  draw_header(t.screen);
  draw_quest_screen(t.app);
  const auto help_at = [&](int top) {
    for (int row = 22; row <= 25; ++row) {
      const int line = row - top;
      const std::string expected = line >= 0 && line < 3 ? kExpectedRows[18 + line] : "";
      EXPECT_EQ(t.text(row, 1, 40), expected + std::string(40 - expected.size(), ' ')) << "row " << row;
      EXPECT_TRUE(t.colours(row, 1, 80, 14, 1)) << "row " << row;
    }
  };
  help_at(22);
  EXPECT_EQ(quest_help_top_row(24), 22);
  EXPECT_EQ(quest_help_top_row(25), 23);

  // A field open at the first virtue, place and colours as the field editor
  // left them.
  t.screen.set_text_place(5, 26, kEditColours);
  t.screen.write_text("7");
  for (const int rows : {25, 24, 25}) {
    t.backend.set_shown_rows(rows);
    help_at(rows == 25 ? 23 : 22);
    ASSERT_TRUE(t.backend.last_frame().has_value());
    EXPECT_EQ(t.backend.last_frame()->row(), 5);
    EXPECT_EQ(t.backend.last_frame()->column(), 27);
    EXPECT_EQ(t.screen.model().foreground(), 15);
    EXPECT_EQ(t.screen.model().background(), 6);
    EXPECT_EQ(t.text(5, 25, 3), " 70");  // the typed 7 over the stored 0, left alone
  }
  // Cleared, the screen no longer redraws help lines on a resize.
  t.screen.clear_screen();
  t.backend.set_shown_rows(24);
  EXPECT_EQ(t.text(22, 1, 40), std::string(40, ' '));
}

}  // namespace
}  // namespace varnethil
