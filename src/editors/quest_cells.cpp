/*
 * Holds the quest grid as a constant table and gives the ways to walk it and to read or change
 * what a cell stands for. A QuestCursor picks a cell through quest_cell(), and the cell's kind
 * then decides which pair of accessors fits: the number pair for virtues and moves, the bit pair
 * for yes/no cells. The accessors do no range checks, so callers must pass a cell of the right
 * kind and a value within its maximum.
 */
#include "editors/quest_cells.h"

namespace varnethil {
namespace {

constexpr QuestCell virtue(int i) {
  return {.column = 0,
          .row_index = i,
          .label = "Virtue of %s",
          .names = &virtue_names,
          .name = i,
          .kind = QuestCellKind::kVirtue,
          .width = 3,
          .maximum = 127,
          .virtue = i};
}

// The bit number serves as the name index too, so bit i of runes goes with entry i of
// virtue_names. Quest items pass no names and their label is used as written.
constexpr QuestCell yes_no(int column, int row_index, const char* label, QuestBitSet bit_set, int bit,
                           const NameTable* names = nullptr) {
  return {.column = column,
          .row_index = row_index,
          .label = label,
          .names = names,
          .name = bit,
          .kind = QuestCellKind::kYesNo,
          .width = 1,
          .bit_set = bit_set,
          .bit = bit};
}

// Runes follow the eight virtues in the left column, so rune 0 has row index 8.
constexpr QuestCell rune(int i) { return yes_no(0, 8 + i, "Rune of %s", QuestBitSet::kRunes, i, &virtue_names); }
constexpr QuestCell stone(int i) { return yes_no(1, i, "%s stone", QuestBitSet::kStones, i, &stone_names); }
constexpr QuestCell quest_item(int row_index, const char* label, int bit) {
  return yes_no(1, row_index, label, QuestBitSet::kQuestItems, bit);
}

// Each cell stands where its place in the table says.
constexpr bool in_order(const std::array<QuestCell, kQuestCellCount>& cells) {
  // Entry 20, for example, must say column 20 / 17 = 1 and row index 20 % 17 = 3.
  for (int i = 0; i < kQuestCellCount; ++i)
    if (cells[i].column != i / kQuestRowsPerColumn || cells[i].row_index != i % kQuestRowsPerColumn) return false;
  return true;
}

}  // namespace

// quest_items bit 1 and bits 10-15 have no cell: they pass through untouched.
constexpr std::array<QuestCell, kQuestCellCount> quest_cells = {{
    virtue(0),
    virtue(1),
    virtue(2),
    virtue(3),
    virtue(4),
    virtue(5),
    virtue(6),
    virtue(7),
    rune(0),
    rune(1),
    rune(2),
    rune(3),
    rune(4),
    rune(5),
    rune(6),
    rune(7),
    {.column = 0,
     .row_index = 16,
     .label = "Moves Made",
     .kind = QuestCellKind::kMoves,
     .width = 10,
     .maximum = 4294967295},
    stone(0),
    stone(1),
    stone(2),
    stone(3),
    stone(4),
    stone(5),
    stone(6),
    stone(7),
    quest_item(8, "Skull of Mondain", 0),
    quest_item(9, "Candle of Love", 2),
    quest_item(10, "Book of Truth", 3),
    quest_item(11, "Bell of Courage", 4),
    quest_item(12, "Key of Love", 5),
    quest_item(13, "Key of Truth", 6),
    quest_item(14, "Key of Courage", 7),
    quest_item(15, "Horn", 8),
    quest_item(16, "Wheel", 9),
}};
// quest_cell() computes an index from the cursor, so a cell added or moved out of place must stop
// the build.
static_assert(in_order(quest_cells));

// Column 1, row index 3 gives entry 1 * 17 + 3 = 20, the cell of stone 3. The cursor must lie
// within the grid.
const QuestCell& quest_cell(QuestCursor cursor) {
  return quest_cells[static_cast<std::size_t>(cursor.column * kQuestRowsPerColumn + cursor.row_index)];
}

QuestCursor next_quest_cell(QuestCursor cursor) {
  // From {0, 16} the row becomes 17, so the cursor goes to {1, 0}; from {1, 16} it returns to {0,
  // 0}.
  if (++cursor.row_index == kQuestRowsPerColumn) {
    cursor.row_index = 0;
    cursor.column = 1 - cursor.column;
  }
  return cursor;
}

QuestCursor previous_quest_cell(QuestCursor cursor) {
  // The exact reverse of next_quest_cell(): {0, 0} steps back to {1, 16}.
  if (--cursor.row_index < 0) {
    cursor.row_index = kQuestRowsPerColumn - 1;
    cursor.column = 1 - cursor.column;
  }
  return cursor;
}

std::uint32_t quest_number(const PartyImage& image, const QuestCell& cell) {
  // Any kind but kMoves is read as a virtue, so a yes/no cell must not be passed.
  return cell.kind == QuestCellKind::kMoves ? image.moves_made.get() : image.virtues[cell.virtue].get();
}

// A virtue is cut to 16 bits without a check; its maximum of 127 fits easily.
void store_quest_number(PartyImage& image, const QuestCell& cell, std::uint32_t value) {
  if (cell.kind == QuestCellKind::kMoves)
    image.moves_made.set(value);
  else
    image.virtues[cell.virtue].set(static_cast<std::uint16_t>(value));
}

bool quest_bit(const PartyImage& image, const QuestCell& cell) {
  const std::uint32_t mask = 1u << cell.bit;
  switch (cell.bit_set) {
    case QuestBitSet::kRunes: return (image.runes & mask) != 0;
    case QuestBitSet::kStones: return (image.stones & mask) != 0;
    case QuestBitSet::kQuestItems: return (image.quest_items.get() & mask) != 0;
    case QuestBitSet::kNone: break;
  }
  // Reached for a cell without a bit set, which reads as off.
  return false;
}

void set_quest_bit(PartyImage& image, const QuestCell& cell, bool on) {
  const std::uint32_t mask = 1u << cell.bit;
  // Works in 32 bits so that one lambda serves the 8-bit sets and the 16-bit quest_items. Turning
  // bit 2 off in 0x0D gives 0x0D & ~0x04 = 0x09.
  auto apply = [&](std::uint32_t bits) { return on ? (bits | mask) : (bits & ~mask); };
  switch (cell.bit_set) {
    case QuestBitSet::kRunes: image.runes = static_cast<std::uint8_t>(apply(image.runes)); break;
    case QuestBitSet::kStones: image.stones = static_cast<std::uint8_t>(apply(image.stones)); break;
    case QuestBitSet::kQuestItems:
      image.quest_items.set(static_cast<std::uint16_t>(apply(image.quest_items.get())));
      break;
    case QuestBitSet::kNone: break;
  }
}

}  // namespace varnethil
