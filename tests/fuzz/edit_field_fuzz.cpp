// Random fields and key streams on the headless backend: the text never
// holds more than the width, an edit that changed nothing gives the text
// back, and nothing is drawn outside the field's row.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "screen/field_editor.h"
#include "screen/screen.h"

using namespace varnethil;

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t next() { return at < size ? data[at++] : 0; }
  bool empty() const { return at >= size; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  const int width = 1 + in.next() % 15;
  const int row = 1 + in.next() % kScreenRows;
  const int column = 1 + in.next() % (kScreenColumns - width);
  // The text as passed: short, exact or long, but within the row (and off
  // the screen's last cell, whose writing scrolls), and without NUL, LF or
  // CR (which would end it or move the place).
  const int room = kScreenColumns - column + (row == kScreenRows ? 0 : 1);
  const int length = in.next() % (room + 1);
  std::vector<char> text;
  for (int i = 0; i < length; ++i) {
    std::uint8_t c = in.next();
    if (c == 0 || c == '\n' || c == '\r') c = 'a' + (c % 26);
    text.push_back(static_cast<char>(c));
  }

  EditText edited_text(std::string_view(text.data(), text.size()), width);
  // What the text holds of a long one.
  const std::size_t held = edited_text.view().size();

  HeadlessBackend backend;
  Screen screen(backend);
  // A screen full of marks, so untouched cells can be told apart.
  for (int r = 1; r <= kScreenRows; ++r) {
    char marks[kScreenColumns + 1] = {};
    for (int c = 1; c <= kScreenColumns - (r == kScreenRows); ++c) marks[c - 1] = static_cast<char>('A' + (r + c) % 26);
    screen.set_text_place(r, 1, r % 16, r % 8);
    screen.write_text(marks);
  }
  const ScreenModel before = screen.model();

  int keys = 0;
  while (!in.empty() && keys < 64) {
    const std::uint8_t control = in.next();
    const std::uint8_t value = in.next();
    const Key key = (control & 1) ? Key::ext(value) : Key::ch(static_cast<char>(value));
    if (control & 2)
      backend.press_ahead(key);
    else
      backend.press(key);
    ++keys;
  }

  bool edited = true;
  bool returned = false;
  try {
    const FieldResult result = edit_field(screen, edited_text, row, column, Colours{15, 14});
    check(result.exit >= FieldExit::FIELD_ENTER && result.exit <= FieldExit::FIELD_F12);
    edited = result.edited;
    returned = true;
  } catch (const ScriptEnded&) {
    // Waiting for a key: the cursor stands within the field.
    check(screen.model().row() == row);
    check(screen.model().column() >= column && screen.model().column() <= column + width);
  }

  const std::string_view result = edited_text.view();
  check(result.size() <= static_cast<std::size_t>(width));
  if (returned && !edited) {
    const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(width));
    check(result == std::string_view(text.data(), kept));
  }

  // Other rows untouched; on the field's row, only the field and the long
  // text shown at entry.
  const int last_written = column + std::max(static_cast<int>(held), width) - 1;
  const auto same = [&](int r, int first, int last) {  // columns first..last of row r
    if (first > last) return true;
    const std::size_t at = static_cast<std::size_t>((r - 1) * kScreenColumns + first - 1);
    return std::memcmp(&screen.model().cells()[at], &before.cells()[at],
                       sizeof(Cell) * static_cast<std::size_t>(last - first + 1)) == 0;
  };
  for (int r = 1; r <= kScreenRows; ++r) {
    if (r != row)
      check(same(r, 1, kScreenColumns));
    else
      check(same(r, 1, column - 1) && same(r, last_written + 1, kScreenColumns));
  }
  for (int c = column; c <= column + width - 1; ++c) {
    const Cell& cell = screen.model().cell(row, c);
    check(cell.foreground == 15 && cell.background == 6);
  }
  return 0;
}
