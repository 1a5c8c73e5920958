#include "editors/other_items_editor.h"

#include <cctype>
#include <cstdio>
#include <iterator>

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/entered_number.h"
#include "editors/help_lines.h"
#include "editors/number_field_text.h"
#include "screen/field_editor.h"

namespace varnethil {
namespace {

constexpr int kFirstRow = 5;
constexpr int kValueColumn = 10;

// Where a supply lives in the party image: a 32-bit or a 16-bit word.
struct SupplyTarget {
  U32 PartyImage::*wide = nullptr;
  U16 PartyImage::*word = nullptr;

  std::uint32_t get(const PartyImage& image) const { return wide ? (image.*wide).get() : (image.*word).get(); }
  void set(PartyImage& image, std::uint32_t value) const {
    if (wide)
      (image.*wide).set(value);
    else
      (image.*word).set(static_cast<std::uint16_t>(value));
  }
};

// A decimal field: shown right-aligned in its width, edited left-aligned.
struct NumberField {
  const char* label;
  int width;
  std::int64_t highest;  // the accepted range is 0 to highest
  int cells;             // the widest the stored value can show
  SupplyTarget target;
};

constexpr NumberField count_field(const char* label, U16 PartyImage::*word) {
  return {.label = label, .width = 2, .highest = 99, .cells = kWidestCount, .target = {.word = word}};
}

constexpr NumberField kNumberFields[] = {
    {.label = "Food    :", .width = 10, .highest = 4294967295, .cells = 10, .target = {.wide = &PartyImage::food}},
    {.label = "Gold    :", .width = 5, .highest = 9999, .cells = kWidestCount, .target = {.word = &PartyImage::gold}},
    count_field("Torches :", &PartyImage::torches),
    count_field("Gems    :", &PartyImage::gems),
    count_field("Keys    :", &PartyImage::keys),
    count_field("Sextants:", &PartyImage::sextants),
};
constexpr int kNumberFieldCount = static_cast<int>(std::size(kNumberFields));

// The last field: location_x then location_y as four hexadecimal digits.
constexpr const char* kLocationLabel = "Location:";
constexpr int kLocationIndex = kNumberFieldCount;
constexpr int kLocationWidth = 4;
constexpr int kFieldCount = kNumberFieldCount + 1;

int field_row(int index) { return kFirstRow + index; }

void prepare_location_text(char* text, std::size_t size, const PartyImage& image) {
  std::snprintf(text, size, "%02X%02X", unsigned(image.location_x), unsigned(image.location_y));
}

// The value of an upper-case hexadecimal digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Stores what it can of a location entry: location_x from the first two
// digits, then location_y from the last two. Gives whether all four were
// hexadecimal digits; a bad first pair stores nothing, a bad second pair
// keeps the new location_x.
bool judge_location(App& app, const char* text) {
  int digit[kLocationWidth];
  for (int i = 0; i < kLocationWidth; ++i)
    digit[i] = hex_digit(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
  PartyImage& image = app.party.image;
  if (digit[0] < 0 || digit[1] < 0) {
    app.screen.alert_tone();
    return false;
  }
  app.party.changes_made = true;
  image.location_x = static_cast<std::uint8_t>(16 * digit[0] + digit[1]);
  if (digit[2] < 0 || digit[3] < 0) {
    app.screen.alert_tone();
    return false;
  }
  image.location_y = static_cast<std::uint8_t>(16 * digit[2] + digit[3]);
  return true;
}

// Stores an accepted number; refuses one out of range with the tone.
void judge_number(App& app, const NumberField& field, const char* text, bool edited) {
  PartyImage& image = app.party.image;
  const std::int64_t value = entered_number(text, edited, field.target.get(image));
  if (value < 0 || value > field.highest) {
    app.screen.alert_tone();
    return;
  }
  app.party.changes_made = true;
  field.target.set(image, static_cast<std::uint32_t>(value));
}

}  // namespace

void draw_other_items_screen(App& app) {
  Screen& s = app.screen;
  for (int i = 0; i < kFieldCount; ++i) {
    s.print_at(field_row(i), 1, kLabelColours, "%s", i == kLocationIndex ? kLocationLabel : kNumberFields[i].label);
  }
  const PartyImage& image = app.party.image;
  for (int i = 0; i < kNumberFieldCount; ++i) {
    const NumberField& field = kNumberFields[i];
    show_stored_number(s, field_row(i), kValueColumn, field.width, field.target.get(image), field.cells);
  }
  char location[kNumberTextSize];
  prepare_location_text(location, sizeof location, image);
  s.print_at(field_row(kLocationIndex), kValueColumn, kValueColours, "%s", location);

  s.print_at(20, 1, kLabelColours, "Food (0-4294967295) Gold (0-9999)");
  s.print_at(21, 1, kLabelColours, "Torches, Gems, Keys, Sextants (0-99)");
  s.print_at(22, 1, kLabelColours, "Location 0'0\" - F'F\"");
  s.print_at(kMoveAroundHelpRow, 1, kLabelColours, "%s", kMoveAroundHelp);
}

void edit_other_items(App& app) {
  draw_header(app.screen);
  draw_other_items_screen(app);
  int index = 0;
  auto move_by = [&](int step) {
    draw_other_items_screen(app);
    index = (index + step + kFieldCount) % kFieldCount;
  };
  for (;;) {
    const bool location = index == kLocationIndex;
    const int width = location ? kLocationWidth : kNumberFields[index].width;
    char text[kNumberTextSize];
    if (location)
      prepare_location_text(text, sizeof text, app.party.image);
    else
      prepare_number_text(text, sizeof text, width, kNumberFields[index].target.get(app.party.image));
    const auto [exit, edited] = edit_field(app.screen, text, field_row(index), kValueColumn, kEditColours, width);
    switch (field_move(exit)) {
      case FieldMove::kJudge:
        if (location) {
          // A refused location opens the same field again at once.
          if (judge_location(app, text)) move_by(+1);
        } else {
          judge_number(app, kNumberFields[index], text, edited);
          move_by(+1);
        }
        break;
      case FieldMove::kNext: move_by(+1); break;
      case FieldMove::kPrevious: move_by(-1); break;
      case FieldMove::kLeave: return;
      case FieldMove::kStay: break;  // what was typed is dropped; the same field opens again
    }
  }
}

}  // namespace varnethil
