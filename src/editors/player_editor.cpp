// Edit Player Stats: choose one of the eight players, then ask for that
// player's fourteen fields in a fixed cycle on the prompt rows, storing each
// accepted entry at once and showing it on the sheet above.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

#include "app/app.h"
#include "app/header.h"
#include "editors/editors.h"
#include "editors/entered_number.h"
#include "editors/option_box.h"
#include "editors/player_fields.h"
#include "editors/player_name.h"
#include "editors/player_sheet.h"
#include "screen/field_editor.h"
#include "screen/number_reader.h"

namespace varnethil {
namespace {

// The one entry text of a visit. The longest starting text is a 16-byte
// name from a file that holds no NUL; numbers need at most five digits.
constexpr int kEntryBytes = 32;
constexpr int kPromptRow = 15, kFieldRow = 16, kFieldColumn = 2;
constexpr int kSelectionRow = 13, kSelectionColumn = 23;

// Runs the selection; gives the chosen player (0-7), or nothing on Esc.
std::optional<int> select_player(App& app, char* entry) {
  Screen& screen = app.screen;
  draw_header(screen);
  for (int i = 0; i < kPlayerCount; ++i) {
    screen.print_at(i + 5, 1, kLabelColours, "%d. %s", i + 1, PlayerNameText(app.party.image.players[i]).text);
  }
  screen.print_at(kSelectionRow, 1, kLabelColours, "Select player to edit:");
  std::strcpy(entry, "0");
  for (;;) {
    // A refusal reopens the field with the text as the user left it.
    const FieldExit code = edit_field(screen, entry, kSelectionRow, kSelectionColumn, kValueColours, 1).exit;
    if (code == FIELD_ESCAPE) return std::nullopt;
    const std::int64_t number = read_whole_number(entry);
    if (code == FIELD_ENTER && number >= 1 && number <= kPlayerCount) return static_cast<int>(number - 1);
    screen.alert_tone();
  }
}

// What the code that ended a field asks for, by the field's kind.
enum class Response { kLeave, kAccept, kCheck, kReprompt, kOptionBox };

Response response_to(FieldKind kind, FieldExit code) {
  if (code == FIELD_ESCAPE) return Response::kLeave;
  if (kind == FieldKind::kName) return Response::kAccept;
  if (code == FIELD_ENTER) return Response::kCheck;
  if (code == FIELD_TAB && kind == FieldKind::kChoice) return Response::kOptionBox;
  return Response::kReprompt;
}

const LetterCode* letter_for_byte(const PlayerField& field, std::uint32_t byte) {
  for (const LetterCode& code : field.letters)
    if (code.byte == byte) return &code;
  return nullptr;
}

// Puts the field's starting text, made from the stored value, into entry.
void prepare_entry(const PlayerField& field, const PlayerRecord& record, char* entry) {
  switch (field.kind) {
    case FieldKind::kName: std::strcpy(entry, PlayerNameText(record).text); break;
    case FieldKind::kNumber:
    case FieldKind::kChoice:
      std::snprintf(entry, kEntryBytes, field.value_format, static_cast<unsigned>(field.target.get(record)));
      break;
    case FieldKind::kLetter: {
      const std::uint32_t stored = field.target.get(record);
      const LetterCode* code = letter_for_byte(field, stored);
      // A byte no letter stands for either is its own text or leaves the
      // field blank (the sex byte: its code is not a letter).
      entry[0] = code ? code->letter : field.shows_unknown_byte ? static_cast<char>(stored) : ' ';
      entry[1] = '\0';
      break;
    }
  }
}

// Shows the stored value at the field's place, as the starting text holds it.
void show_stored_value(Screen& screen, const PlayerField& field, const char* entry) {
  switch (field.kind) {
    case FieldKind::kName: screen.print_at(kFieldRow, kFieldColumn, kValueColours, field.value_format, entry); break;
    case FieldKind::kNumber:
    case FieldKind::kChoice: screen.print_at(kFieldRow, kFieldColumn, kValueColours, "%s", entry); break;
    case FieldKind::kLetter: screen.print_at(kFieldRow, kFieldColumn, kValueColours, "%.1s", entry); break;
  }
}

// Whether the stored value is one no entry could give, so only a file
// brings it: a number outside its range, a byte no letter stands for (a
// lower-case health letter is its upper-case one).
bool stored_outside(const PlayerField& field, const PlayerRecord& record) {
  const std::uint32_t stored = field.target.get(record);
  switch (field.kind) {
    case FieldKind::kName: return false;
    case FieldKind::kNumber:
    case FieldKind::kChoice: return stored < field.low || stored > field.high;
    case FieldKind::kLetter: {
      const std::uint32_t upper = stored >= 'a' && stored <= 'z' ? stored - 'a' + 'A' : stored;
      return letter_for_byte(field, upper) == nullptr;
    }
  }
  return false;
}

// The value an Enter gives at a number, choice or letter field, or nothing
// when the entry is refused.
std::optional<std::uint32_t> checked_value(const PlayerField& field, const PlayerRecord& record, const char* entry,
                                           bool edited) {
  const std::uint32_t stored = field.target.get(record);
  if (field.kind == FieldKind::kLetter) {
    for (const LetterCode& code : field.letters)
      if (entry[0] == code.letter) return code.byte;
    return std::nullopt;
  }
  const std::int64_t number = entered_number(entry, edited, stored);
  if (number < field.low || number > field.high) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

void store_name(PlayerRecord& record, const char* entry) {
  const std::size_t length = strnlen(entry, kNameBytes - 1);
  std::memcpy(record.name, entry, length);
  record.name[length] = '\0';
}

// Asks for one field until it is accepted (true) or left with Esc (false).
bool ask_field(App& app, int player, const PlayerField& field, char* entry) {
  Screen& screen = app.screen;
  PlayerRecord& record = app.party.image.players[player];
  for (;;) {
    screen.clear_prompt_rows();
    screen.print_at(kPromptRow, 1, kLabelColours, "%s", field.prompt);
    prepare_entry(field, record, entry);
    show_stored_value(screen, field, entry);
    const auto [code, edited] = edit_field(screen, entry, kFieldRow, kFieldColumn, kValueColours, field.width);
    if (field.kind == FieldKind::kLetter)
      for (char* c = entry; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));

    switch (response_to(field.kind, code)) {
      case Response::kLeave: return false;
      case Response::kReprompt: continue;
      case Response::kOptionBox:
        show_option_box(screen, *field.box);
        draw_player_sheet(app, player);
        continue;
      case Response::kAccept:
        // A name the user did not type over keeps all its 16 bytes.
        if (edited) store_name(record, entry);
        break;
      case Response::kCheck: {
        // Enter without typing on a value only a file brings keeps it as it
        // is and goes on, so the fields after it stay in reach.
        if (!edited && stored_outside(field, record)) return true;
        const std::optional<std::uint32_t> value = checked_value(field, record, entry, edited);
        if (!value) {
          screen.alert_tone();
          continue;
        }
        field.target.set(record, *value);
        break;
      }
    }
    app.party.changes_made = true;
    draw_sheet_line(screen, record, field);
    return true;
  }
}

}  // namespace

void edit_player_stats(App& app) {
  char entry[kEntryBytes];
  const std::optional<int> player = select_player(app, entry);
  if (!player) return;
  draw_player_sheet(app, *player);
  // The cycle has no last field: after the health comes the name again.
  for (int k = 0;; k = (k + 1) % kPlayerFieldCount)
    if (!ask_field(app, *player, player_fields[k], entry)) return;
}

}  // namespace varnethil
