#include "menu/save_screens.h"

#include <string>

#include "app/app.h"
#include "base/quoted_name.h"
#include "menu/yes_no_question.h"
#include "party/kept_edits.h"

namespace varnethil {
namespace {

constexpr int kFirstMessageRow = 13;
constexpr int kLastMessageRow = 24;

// "Y" to the question whether to overwrite a file that changed since it was
// read. As at the save question, every way out but Esc takes the answer
// shown, which starts as "N".
bool overwrite_agreed(Screen& screen) {
  const YesNoAnswer answer =
      ask_yes_no(screen, kFirstMessageRow, "The file has changed since it was read!", "Overwrite it? (Y/N):", 21, "N");
  return answer.exit != FieldExit::FIELD_ESCAPE && answer.yes;
}

void print_cut(Screen& screen, int row, const std::string& text) {
  screen.print_at(row, 1, kLabelColours, "%s", text.substr(0, kScreenColumns).c_str());
}

// Shows why the save failed and waits for one key; keys typed ahead go.
void show_save_failure(Screen& screen, const FileFailure& failure) {
  for (int row = kFirstMessageRow; row <= kLastMessageRow; ++row)
    print_cut(screen, row, std::string(kScreenColumns, ' '));
  print_cut(screen, kFirstMessageRow, "Cannot create saved game file.");
  print_cut(screen, kFirstMessageRow + 1, failure.reason);
  print_cut(screen, kFirstMessageRow + 2, quoted_name(failure.path, NameCharset::kAscii));
  print_cut(screen, kFirstMessageRow + 4, "Hit any key to go back to the menu.");
  (void)screen.read_key();
  screen.discard_waiting_keys();
}

}  // namespace

std::optional<SaveResult> save_from_screens(App& app, const SaveSteps& steps,
                                            std::optional<SavingLinePlace> saving_line) {
  Screen& screen = app.screen;
  const auto make_room = [&] {
    if (steps.make_room) steps.make_room();
  };
  // The comparison and its question come before the tones, which bracket
  // only the write.
  std::optional<EntryState> changed = changed_since_read(app.files, app.party_file, nullptr);
  std::optional<EntryState> accepted;
  for (;;) {
    if (changed) {
      make_room();
      if (!overwrite_agreed(screen)) return std::nullopt;
      accepted = std::move(changed);
      changed.reset();
    }
    if (steps.writing) steps.writing();
    screen.alert_tone();
    std::optional<SavingNotice> notice;
    if (saving_line) notice.emplace(screen, *saving_line);
    const SaveRequest request{app.backup_policy, accepted ? &*accepted : nullptr, false, notice ? &*notice : nullptr};
    SaveResult result = save_party(app.files, app.party_file, app.party.image, request);
    switch (result.outcome) {
      case SaveOutcome::kSaved:
      case SaveOutcome::kUnchanged:
        // The file holds the image now; the keeper compares with it too.
        app.party.changes_made = false;
        // The edits taken from a kept file are in the party file now.
        if (app.kept_edits_taken) {
          (void)remove_kept_edits(app.files, app.party_file, *app.kept_edits_taken);
          app.kept_edits_taken.reset();
        }
        screen.done_tone();
        return result;
      case SaveOutcome::kFailed:
        make_room();
        show_save_failure(screen, result.failure);
        return std::nullopt;
      // Changed again after the question, or at the last moment: asked
      // again about what it is now.
      case SaveOutcome::kChangedSinceRead: changed = std::move(result.found); break;
    }
  }
}

}  // namespace varnethil
