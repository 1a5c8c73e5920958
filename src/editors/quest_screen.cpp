#include "editors/quest_screen.h"

#include "app/app.h"
#include "editors/number_field_text.h"

namespace varnethil {
namespace {

void draw_value(Screen& screen, const PartyImage& image, int cell) {
  const QuestPlace place = quest_place(cell);
  const FieldRef ref{&quest_fields()[static_cast<std::size_t>(cell)]};
  const std::uint32_t value = stored_value(image, ref);
  if (ref.field->kind == FieldKind::kYesNo)
    screen.print_at(place.row, place.value_column, kValueColours, "%s", value ? "Y" : "N");
  else
    show_stored_number(screen, place.row, place.value_column, ref.field->width, value);
}

}  // namespace

QuestPlace quest_place(int cell) {
  const bool left = cell < kQuestRowsPerColumn;
  return {.row = 5 + cell % kQuestRowsPerColumn,
          .label_column = left ? 1 : 40,
          .colon_column = left ? 24 : 57,
          .value_column = left ? 25 : 58};
}

void draw_quest_screen(App& app) {
  Screen& screen = app.screen;
  for (int cell = 0; cell < static_cast<int>(quest_fields().size()); ++cell) {
    const QuestPlace place = quest_place(cell);
    screen.print_at(place.row, place.label_column, kLabelColours, "%s",
                    field_words(quest_fields()[static_cast<std::size_t>(cell)]).c_str());
    screen.print_at(place.row, place.colon_column, kLabelColours, ":");
    draw_value(screen, app.party.image, cell);
  }
  screen.print_at(23, 1, kLabelColours, "Virtues: 0=Avatar 1-127 good->bad");
  screen.print_at(24, 1, kLabelColours, "Moves Made: 0-4294967295");
  screen.print_at(25, 1, kLabelColours, "Everything else: Y/N  ESCape when done.");
}

}  // namespace varnethil
