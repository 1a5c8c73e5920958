#pragma once
// Where the player editor shows each of a player's fourteen fields: its
// sheet line, and for a choice the names the sheet shows and the box Tab
// opens. Entry k lays out row k of the player fields in the field table.

#include <array>
#include <span>

#include "fields/field_table.h"
#include "party/name_tables.h"

namespace varnethil {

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

struct PlayerFieldLayout {
  SheetLine sheet;
  const OptionBox* box = nullptr;  // choice: its names, which the sheet shows too
};

extern const std::array<PlayerFieldLayout, kPlayerFieldCount> player_layout;

}  // namespace varnethil
