#include "editors/number_field_text.h"

#include <cstdio>

namespace varnethil {

void show_stored_number(Screen& screen, int row, int column, int width, unsigned long value, int cells) {
  char shown[kNumberTextSize];
  const int length = std::snprintf(shown, sizeof shown, "%*lu", width, value);
  screen.print_at(row, column, kValueColours, "%s", shown);
  if (length < cells) {
    screen.print_at(row, column + length, kLabelColours, "%*s", cells - length, "");
  }
}

void prepare_number_text(char* text, std::size_t size, int width, unsigned long value) {
  std::snprintf(text, size, "%-*lu", width, value);
  if (static_cast<std::size_t>(width) < size) text[width] = '\0';
}

}  // namespace varnethil
