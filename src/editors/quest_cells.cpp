#include "editors/quest_cells.h"

#include <cstdio>
#include <utility>

#include "party/name_tables.h"

namespace varnethil {
namespace {

constexpr std::int64_t kMaxVirtue = 127;
constexpr std::int64_t kMaxMoves = 4294967295;

std::string named(const char* format, const NameTable& names, int index) {
  char text[40];
  std::snprintf(text, sizeof text, format, names.name(static_cast<std::uint32_t>(index)));
  return text;
}

QuestCell yes_no(int column, int row_index, std::string label, QuestBitSet set, int bit) {
  return QuestCell{column, row_index, std::move(label), QuestCellKind::kYesNo, 1, 0, 0, set, bit};
}

std::array<QuestCell, kQuestCellCount> build_cells() {
  std::array<QuestCell, kQuestCellCount> cells;
  int n = 0;
  for (int i = 0; i < 8; ++i)
    cells[n++] = QuestCell{0, i, named("Virtue of %s", virtue_names, i), QuestCellKind::kVirtue, 3, kMaxVirtue,
                           i, QuestBitSet::kNone, 0};
  for (int i = 0; i < 8; ++i)
    cells[n++] = yes_no(0, 8 + i, named("Rune of %s", virtue_names, i), QuestBitSet::kRunes, i);
  cells[n++] = QuestCell{0, 16, "Moves Made", QuestCellKind::kMoves, 10, kMaxMoves, 0, QuestBitSet::kNone, 0};

  for (int i = 0; i < 8; ++i)
    cells[n++] = yes_no(1, i, named("%s stone", stone_names, i), QuestBitSet::kStones, i);
  // quest_items bit 1 and bits 10-15 have no cell: they pass through untouched.
  struct Item {
    const char* label;
    int bit;
  };
  constexpr Item kItems[] = {{"Skull of Mondain", 0}, {"Candle of Love", 2}, {"Book of Truth", 3},
                             {"Bell of Courage", 4},  {"Key of Love", 5},    {"Key of Truth", 6},
                             {"Key of Courage", 7},   {"Horn", 8},           {"Wheel", 9}};
  int row_index = 8;
  for (const Item& item : kItems) cells[n++] = yes_no(1, row_index++, item.label, QuestBitSet::kQuestItems, item.bit);
  return cells;
}

}  // namespace

const std::array<QuestCell, kQuestCellCount>& quest_cells() {
  static const std::array<QuestCell, kQuestCellCount> cells = build_cells();
  return cells;
}

const QuestCell& quest_cell(QuestCursor cursor) {
  return quest_cells()[static_cast<std::size_t>(cursor.column * kQuestRowsPerColumn + cursor.row_index)];
}

QuestCursor next_quest_cell(QuestCursor cursor) {
  if (++cursor.row_index == kQuestRowsPerColumn) {
    cursor.row_index = 0;
    cursor.column = 1 - cursor.column;
  }
  return cursor;
}

QuestCursor previous_quest_cell(QuestCursor cursor) {
  if (--cursor.row_index < 0) {
    cursor.row_index = kQuestRowsPerColumn - 1;
    cursor.column = 1 - cursor.column;
  }
  return cursor;
}

std::uint32_t quest_number(const PartyImage& image, const QuestCell& cell) {
  return cell.kind == QuestCellKind::kMoves ? image.moves_made.get() : image.virtues[cell.virtue].get();
}

void store_quest_number(PartyImage& image, const QuestCell& cell, std::uint32_t value) {
  if (cell.kind == QuestCellKind::kMoves)
    image.moves_made.set(value);
  else
    image.virtues[cell.virtue].set(static_cast<std::uint16_t>(value));
}

bool quest_bit(const PartyImage& image, const QuestCell& cell) {
  const std::uint32_t mask = 1u << cell.bit;
  switch (cell.bit_set) {
    case QuestBitSet::kRunes:
      return (image.runes & mask) != 0;
    case QuestBitSet::kStones:
      return (image.stones & mask) != 0;
    case QuestBitSet::kQuestItems:
      return (image.quest_items.get() & mask) != 0;
    case QuestBitSet::kNone:
      break;
  }
  return false;
}

void set_quest_bit(PartyImage& image, const QuestCell& cell, bool on) {
  const std::uint32_t mask = 1u << cell.bit;
  auto apply = [&](std::uint32_t bits) { return on ? (bits | mask) : (bits & ~mask); };
  switch (cell.bit_set) {
    case QuestBitSet::kRunes:
      image.runes = static_cast<std::uint8_t>(apply(image.runes));
      break;
    case QuestBitSet::kStones:
      image.stones = static_cast<std::uint8_t>(apply(image.stones));
      break;
    case QuestBitSet::kQuestItems:
      image.quest_items.set(static_cast<std::uint16_t>(apply(image.quest_items.get())));
      break;
    case QuestBitSet::kNone:
      break;
  }
}

}  // namespace varnethil
