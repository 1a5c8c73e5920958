/*
 * Prints a number, then blanks what is left of a fixed run of cells.
 */
#include "editors/number_field_text.h"

#include <algorithm>
#include <cstdio>

namespace varnethil {
namespace {

// The widest a 16-bit count can show ("65535").
constexpr int kWidestCount = 5;
constexpr std::size_t kNumberTextSize = 24;

}  // namespace

void show_stored_number(Screen& screen, int row, int column, int width, unsigned long value) {
  const int cells = std::max(width, kWidestCount);
  char shown[kNumberTextSize];
  // In width 2, a 7 takes two cells and three blanks follow; 150 takes three and two blanks
  // follow.
  const int length = std::snprintf(shown, sizeof shown, "%*lu", width, value);
  screen.print_at(row, column, kValueColours, "%s", shown);
  if (length < cells) {
    screen.print_at(row, column + length, kLabelColours, "%*s", cells - length, "");
  }
}

}  // namespace varnethil
