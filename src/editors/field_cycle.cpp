#include "editors/field_cycle.h"

#include "app/app.h"
#include "fields/field_judge.h"
#include "fields/field_store.h"

namespace varnethil {
namespace {

// The judgement of an Enter. Untouched, the field is judged by the whole
// starting text, not by what the field's width kept of it: a stored 150 in
// a two-wide field is 150, never 15; and an untouched name keeps all its
// bytes.
Judgement judge_entry(const Field& field, const EditText& text, bool edited, const std::string& start) {
  if (!edited && field.kind == FieldKind::kName) return {.outcome = Judgement::Outcome::kKept};
  return judge_field(field, edited ? text.view() : std::string_view(start));
}

}  // namespace

void run_field_cycle(App& app, FieldCycleScreen& screen) {
  Party& party = app.party;
  const int count = screen.field_count();
  int index = 0;
  auto go = [&](int step) {
    screen.show_stored(index);
    index = (index + step + count) % count;
  };
  for (;;) {
    const FieldRef ref = screen.field(index);
    const Field& field = *ref.field;
    const std::string start = start_text(party.image, ref);
    screen.before_edit(index, start);
    EditText text(start, field.width);
    if (!screen.opens_with_whole_start_text()) text.cut_to_width();
    const FieldPlace place = screen.place(index);
    const auto [exit, edited] = edit_field(app.screen, text, place.row, place.column, place.colours);

    switch (screen.move(index, exit)) {
      case FieldMove::kLeave: return;
      case FieldMove::kStay: break;  // what was typed is dropped; the same field opens again
      case FieldMove::kNext: go(+1); break;
      case FieldMove::kPrevious: go(-1); break;
      case FieldMove::kJudge: {
        if (!edited && screen.keeps_untouched_odd_values() && stored_value_is_odd(party.image, ref)) {
          // Kept as it is, so the fields after it stay in reach.
          index = (index + 1) % count;
          break;
        }
        const Judgement judgement = judge_entry(field, text, edited, start);
        if (judgement.accepted()) {
          // A yes/no answer that matches the stored bit changes nothing;
          // every other accepted entry counts as a change, also of a value
          // to itself.
          if (store_field(party.image, ref, judgement) || field.kind != FieldKind::kYesNo) party.changes_made = true;
          go(+1);
          break;
        }
        // A location keeps the half that was accepted.
        if (judgement.outcome == Judgement::Outcome::kFirstHalf) {
          store_field(party.image, ref, judgement);
          party.changes_made = true;
        }
        const RefusalPolicy policy = screen.refusal(index);
        if (policy != RefusalPolicy::kSilentStay) app.screen.alert_tone();
        if (policy == RefusalPolicy::kToneAndMoveOn) go(+1);
        break;
      }
    }
  }
}

}  // namespace varnethil
