#pragma once
// The fourteen fields of a player record as data: what the editor asks, how
// wide the field is, what it accepts, where the value lives and which sheet
// line shows it. The field cycle and the player sheet both walk this table
// in its order.

#include <array>
#include <cstdint>
#include <span>

#include "party/name_tables.h"
#include "party/party_image.h"

namespace varnethil {

enum class FieldKind {
  kName,    // any text; every code but Esc accepts it
  kNumber,  // a number within a range
  kChoice,  // a number within a range; Tab opens the option box
  kLetter,  // one of a few letters, upper-cased
};

// Where a field's value lives in a record: a 16-bit word or one byte.
struct FieldTarget {
  U16 PlayerRecord::*word = nullptr;
  std::uint8_t PlayerRecord::*byte = nullptr;

  std::uint32_t get(const PlayerRecord& record) const { return word ? (record.*word).get() : record.*byte; }
  void set(PlayerRecord& record, std::uint32_t value) const {
    if (word)
      (record.*word).set(static_cast<std::uint16_t>(value));
    else
      record.*byte = static_cast<std::uint8_t>(value);
  }
};

// A line of the player sheet: place and the format of label and value.
struct SheetLine {
  int row;
  int column;
  const char* format;
};

// One column of an option box's list: entries first to first + 7.
struct OptionColumn {
  int column;
  const char* format;  // "%d. %s" with the number and the name
  int first;
};

// The box Tab opens at a choice field, listing the numbers and their names.
struct OptionBox {
  int top, left, bottom, right;
  const NameTable* names;
  std::span<const OptionColumn> columns;
};

// A letter a letter field accepts and the byte it stores for it.
struct LetterCode {
  char letter;
  std::uint8_t byte;
};

struct PlayerField {
  const char* prompt;  // ends "\n>"
  int width;
  FieldKind kind;
  SheetLine sheet;
  FieldTarget target{};                   // number, choice, letter
  const char* value_format = "";          // row 16 and starting text: number, choice
  std::int64_t low = 0, high = 0;         // accepted range: number, choice
  const NameTable* names = nullptr;       // choice: the names the sheet shows
  const OptionBox* box = nullptr;         // choice
  std::span<const LetterCode> letters{};  // letter
  // Letter fields: whether a stored byte no letter stands for is itself the
  // starting text, or leaves the field blank.
  bool shows_unknown_byte = false;
};

constexpr int kPlayerFieldCount = 14;
extern const std::array<PlayerField, kPlayerFieldCount> player_fields;

}  // namespace varnethil
