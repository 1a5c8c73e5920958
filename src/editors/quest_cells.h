#pragma once
// The quest status screen as data: its 34 cells, two columns of 17, each
// naming its label, kind, field width and the part of the party image it
// stands for. Drawing and editing both walk this one table.

#include <array>
#include <cstdint>

#include "party/name_tables.h"
#include "party/party_image.h"

namespace varnethil {

enum class QuestCellKind {
  kVirtue,  // a number 0-127 in virtues[virtue]
  kMoves,   // a number 0-4294967295 in moves_made
  kYesNo,   // one bit of runes, stones or quest_items
};

enum class QuestBitSet { kNone, kRunes, kStones, kQuestItems };

constexpr int kQuestRowsPerColumn = 17;
constexpr int kQuestCellCount = 2 * kQuestRowsPerColumn;
constexpr int kQuestFirstRow = 5;  // screen row of row index 0

struct QuestCell {
  int column;     // 0 left, 1 right
  int row_index;  // 0-16
  // Shown as written, or, with names, a format for entry `name` of them.
  const char* label;
  const NameTable* names = nullptr;
  int name = 0;
  QuestCellKind kind;
  int width;                                 // field width: 3, 10 or 1
  std::int64_t maximum = 0;                  // largest accepted number (numbers only)
  int virtue = 0;                            // kVirtue: the virtues entry
  QuestBitSet bit_set = QuestBitSet::kNone;  // kYesNo: the bit set and the bit in it
  int bit = 0;

  int screen_row() const { return row_index + kQuestFirstRow; }
  int label_column() const { return column == 0 ? 1 : 40; }
  int colon_column() const { return column == 0 ? 24 : 57; }
  int value_column() const { return column == 0 ? 25 : 58; }
};

// Column 0 top to bottom, then column 1: entry column * 17 + row index.
extern const std::array<QuestCell, kQuestCellCount> quest_cells;

// The current cell of a visit.
struct QuestCursor {
  int column = 0;
  int row_index = 0;
  friend bool operator==(const QuestCursor&, const QuestCursor&) = default;
};

const QuestCell& quest_cell(QuestCursor cursor);
// The 34 cells form one cycle: past the bottom of a column to the top of the
// other, before the top of a column to the bottom of the other.
QuestCursor next_quest_cell(QuestCursor cursor);
QuestCursor previous_quest_cell(QuestCursor cursor);

// The stored number of a virtue or the moves cell.
std::uint32_t quest_number(const PartyImage& image, const QuestCell& cell);
void store_quest_number(PartyImage& image, const QuestCell& cell, std::uint32_t value);

// The bit of a yes/no cell; setting it leaves every other bit as it was.
bool quest_bit(const PartyImage& image, const QuestCell& cell);
void set_quest_bit(PartyImage& image, const QuestCell& cell, bool on);

}  // namespace varnethil
