#include "editors/other_items_editor.h"

#include <string_view>

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/field_cycle.h"
#include "editors/help_lines.h"
#include "editors/number_field_text.h"

namespace varnethil {
namespace {

constexpr int kFirstRow = 5;
constexpr int kValueColumn = 10;

int field_row(int index) { return kFirstRow + index; }

// The whole screen is drawn again before every move. A number out of range
// is refused with the tone and the cursor moves on; a location with a
// character that is no hexadecimal digit opens the field again.
class SupplyCycle : public FieldCycleScreen {
 public:
  explicit SupplyCycle(App& app) : FieldCycleScreen(FieldScreen::kSupplies), app_(app) {}

  FieldPlace place(int index) const override { return {field_row(index), kValueColumn, kEditColours}; }
  // By the time this is asked, the cycle has already stored the first half of a location if that
  // half was accepted.
  RefusalPolicy refusal(int index) const override {
    return field(index).field->kind == FieldKind::kLocation ? RefusalPolicy::kToneAndStay
                                                            : RefusalPolicy::kToneAndMoveOn;
  }
  bool opens_with_whole_start_text() const override { return false; }
  // The index is not needed, as every value is printed again; this also puts the field just left
  // back into value colours.
  void show_stored(int) override { draw_other_items_screen(app_); }

 private:
  App& app_;
};

}  // namespace

void draw_other_items_screen(App& app) {
  Screen& s = app.screen;
  const std::span<const Field> fields = screen_fields(FieldScreen::kSupplies);
  for (int i = 0; i < static_cast<int>(fields.size()); ++i)
    s.print_at(field_row(i), 1, kLabelColours, "%s", fields[static_cast<std::size_t>(i)].words);
  const PartyImage& image = app.party.image;
  for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
    const FieldRef ref{&fields[static_cast<std::size_t>(i)]};
    const std::uint32_t value = stored_value(image, ref);
    if (ref.field->kind == FieldKind::kLocation)
      s.print_at(field_row(i), kValueColumn, kValueColours, "%04X", value);
    else
      show_stored_number(s, field_row(i), kValueColumn, ref.field->width, value);
  }

  // Torches, gems, keys and sextants share a range.
  auto range = [](std::string_view name) { return field_range(screen_row(FieldScreen::kSupplies, name)); };
  s.print_at(20, 1, kLabelColours, "Food (%s) Gold (%s)", range("food").c_str(), range("gold").c_str());
  s.print_at(21, 1, kLabelColours, "Torches, Gems, Keys, Sextants (%s)", range("torches").c_str());
  s.print_at(22, 1, kLabelColours, "Location 0'0\" - F'F\"");
  s.print_at(kMoveAroundHelpRow, 1, kLabelColours, "%s", kMoveAroundHelp);
}

// The header is drawn once here, since draw_other_items_screen runs again on each move and leaves
// it out.
void edit_other_items(App& app) {
  draw_header(app.screen);
  draw_other_items_screen(app);
  SupplyCycle cycle(app);
  run_field_cycle(app, cycle);
}

}  // namespace varnethil
