// Edit Player Stats: choose one of the eight players, then ask for that
// player's fourteen fields in a fixed cycle on the prompt rows, storing each
// accepted entry at once and showing it on the sheet above.
#include <optional>
#include <string>

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/field_cycle.h"
#include "editors/player_fields.h"
#include "editors/player_sheet.h"
#include "screen/field_editor.h"
#include "screen/number_reader.h"

namespace varnethil {
namespace {

constexpr int kPromptRow = 15, kFieldRow = 16, kFieldColumn = 2;
constexpr int kSelectionRow = 13, kSelectionColumn = 23;

// Columns 1 to 79 of both prompt rows blanked in label colours.
void clear_prompt_rows(Screen& screen) {
  for (int row : {kPromptRow, kFieldRow}) screen.print_at(row, 1, kLabelColours, "%79s", "");
}

// "Enter player Strength (0-99)" over the ">" the entry follows: what the
// row accepts, stated from its width, letters or bounds.
std::string prompt(const Field& field) {
  std::string accepts;
  switch (field.kind) {
    case FieldKind::kName: accepts = std::to_string(field.width) + " chars"; break;
    case FieldKind::kLetter:
      for (const LetterCode& code : field.letters) (accepts += accepts.empty() ? "" : "/") += code.letter;
      break;
    default: accepts = field_range(field); break;
  }
  return "Enter player " + std::string(field.words) + " (" + accepts + ")\n>";
}

// Runs the selection; gives the chosen player (0-7), or nothing on Esc.
std::optional<int> select_player(App& app) {
  Screen& screen = app.screen;
  draw_header(screen);
  for (int i = 0; i < kPlayerCount; ++i) {
    const FieldRef name = screen_field(FieldScreen::kPlayer, 0, i);
    screen.print_at(i + 5, 1, kLabelColours, "%d. %s", i + 1, stored_name(app.party.image, name).c_str());
  }
  screen.print_at(kSelectionRow, 1, kLabelColours, "Select player to edit:");
  EditText entry("0", 1);
  for (;;) {
    // A refusal reopens the field with the text as the user left it.
    const FieldExit code = edit_field(screen, entry, kSelectionRow, kSelectionColumn, kValueColours).exit;
    if (code == FieldExit::FIELD_ESCAPE) return std::nullopt;
    const std::int64_t number = read_whole_number(entry.c_str());
    if (code == FieldExit::FIELD_ENTER && number >= 1 && number <= kPlayerCount) return static_cast<int>(number - 1);
    screen.alert_tone();
  }
}

// The sheet above, one field at a time on the prompt rows below. The cycle
// has no last field: after the health comes the name again.
class PlayerCycle : public FieldCycleScreen {
 public:
  PlayerCycle(App& app, int player) : FieldCycleScreen(FieldScreen::kPlayer, player), app_(app), player_(player) {}

  FieldPlace place(int) const override { return {kFieldRow, kFieldColumn, kValueColours}; }
  RefusalPolicy refusal(int) const override { return RefusalPolicy::kToneAndStay; }
  bool keeps_untouched_odd_values() const override { return true; }

  void before_edit(int k, const std::string& start) override {
    Screen& screen = app_.screen;
    const Field& field = *this->field(k).field;
    clear_prompt_rows(screen);
    screen.print_at(kPromptRow, 1, kLabelColours, "%s", prompt(field).c_str());
    switch (field.kind) {
      case FieldKind::kName: screen.print_at(kFieldRow, kFieldColumn, kValueColours, "%-15s", start.c_str()); break;
      case FieldKind::kLetter: screen.print_at(kFieldRow, kFieldColumn, kValueColours, "%.1s", start.c_str()); break;
      default: screen.print_at(kFieldRow, kFieldColumn, kValueColours, "%s", start.c_str()); break;
    }
  }
  void show_stored(int k) override { draw_sheet_line(app_.screen, app_.party.image, player_, k); }

  // Every key but Esc stores a name. Elsewhere only Enter is judged, and Tab
  // at a choice shows its box; any other key asks for the same field again.
  FieldMove move(int k, FieldExit exit) override {
    const Field& field = *this->field(k).field;
    if (exit == FieldExit::FIELD_ESCAPE) return FieldMove::kLeave;
    if (field.kind == FieldKind::kName || exit == FieldExit::FIELD_ENTER) return FieldMove::kJudge;
    if (exit == FieldExit::FIELD_TAB && field.kind == FieldKind::kChoice) {
      show_option_box(app_.screen, *player_layout[static_cast<std::size_t>(k)].box);
      draw_player_sheet(app_, player_);
    }
    return FieldMove::kStay;
  }

 private:
  App& app_;
  int player_;
};

}  // namespace

void edit_player_stats(App& app) {
  const std::optional<int> player = select_player(app);
  if (!player) return;
  draw_player_sheet(app, *player);
  PlayerCycle cycle(app, *player);
  run_field_cycle(app, cycle);
}

}  // namespace varnethil
