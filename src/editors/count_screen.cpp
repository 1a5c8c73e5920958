#include "editors/count_screen.h"

#include "app/app.h"
#include "app/header.h"
#include "editors/entered_number.h"
#include "editors/help_lines.h"
#include "editors/number_field_text.h"
#include "screen/field_editor.h"

namespace varnethil {
namespace {

constexpr int kFirstItemRow = 5;
constexpr int kFieldWidth = 2;
constexpr std::int64_t kHighestCount = 99;

void redraw_count(App& app, const CountScreen& screen, int item) {
  const U16& count = screen.counts(app.party.image)[item];
  show_stored_number(app.screen, count_row(screen, item), count_column(screen, item), kFieldWidth, count.get(),
                     kWidestCount);
}

}  // namespace

int count_row(const CountScreen& screen, int item) { return kFirstItemRow + item % screen.item_rows; }

int count_column(const CountScreen& screen, int item) { return screen.count_columns[item / screen.item_rows]; }

int next_count_item(const CountScreen& screen, int item) { return (item + 1) % screen.items; }

int previous_count_item(const CountScreen& screen, int item) { return (item + screen.items - 1) % screen.items; }

void draw_count_screen(App& app, const CountScreen& screen) {
  Screen& s = app.screen;
  draw_header(s);
  for (int item = 0; item < screen.items; ++item) {
    const int column = item / screen.item_rows;
    s.print_at(count_row(screen, item), screen.label_columns[column], kLabelColours, "%-*s:", screen.label_width,
               screen.names->name(static_cast<std::uint32_t>(item)));
    redraw_count(app, screen, item);
  }
  s.print_at(screen.prompt_row, 1, kLabelColours, "Enter amount for each item (0-99)");
  s.print_at(kMoveAroundHelpRow, 1, kLabelColours, "%s", kMoveAroundHelp);
}

void edit_counts(App& app, const CountScreen& screen) {
  draw_count_screen(app, screen);
  int item = 0;
  for (;;) {
    U16& count = screen.counts(app.party.image)[item];
    char text[kNumberTextSize];
    prepare_number_text(text, sizeof text, kFieldWidth, count.get());
    const auto [exit, edited] =
        edit_field(app.screen, text, count_row(screen, item), count_column(screen, item), kEditColours, kFieldWidth);
    switch (field_move(exit)) {
      case FieldMove::kJudge: {
        const std::int64_t value = entered_number(text, edited, count.get());
        // Out of range: refused silently, and the same field opens again.
        if (value < 0 || value > kHighestCount) break;
        app.party.changes_made = true;
        count.set(static_cast<std::uint16_t>(value));
        redraw_count(app, screen, item);
        item = next_count_item(screen, item);
        break;
      }
      case FieldMove::kNext:
        redraw_count(app, screen, item);
        item = next_count_item(screen, item);
        break;
      case FieldMove::kPrevious:
        redraw_count(app, screen, item);
        item = previous_count_item(screen, item);
        break;
      case FieldMove::kLeave: return;
      case FieldMove::kStay: break;  // what was typed is dropped; the same field opens again
    }
  }
}

}  // namespace varnethil
