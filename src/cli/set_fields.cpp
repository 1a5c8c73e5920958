/*
 * Carries out the assignments of one command in stages, and each stage can end the run before the
 * next begins: gather the values, load the party, judge, store into the image, save. The image is
 * altered only once every judgement is accepted, so a refusal leaves nothing to undo. The
 * assignments and their judgements are parallel lists, joined by index.
 */
#include "cli/set_fields.h"

#include <string>
#include <vector>

#include "app/file_message.h"
#include "app/program_end.h"
#include "base/quoted_name.h"
#include "base/shown_argument.h"
#include "cli/assignments.h"
#include "fields/field_store.h"
#include "fields/set_judge.h"
#include "party/party_file.h"
#include "party/party_image.h"

namespace varnethil {
namespace {

// "varnethil: NAME: VALUE REASON"; an empty value is not shown, its reason
// says it.
std::string refusal_line(FieldRef field, const std::string& given, const std::string& reason) {
  // The blank after the value belongs to shown, so an empty value gives "NAME: REASON" without a
  // doubled space.
  const std::string shown = given.empty() ? "" : shown_value(given) + " ";
  return "varnethil: " + field_name(field) + ": " + shown + reason + "\n";
}

}  // namespace

int set_fields(const CommandLine& command, FileOps& files, std::FILE* in, std::FILE* err) {
  const AssignmentList list = read_assignments(command.sets, in);
  if (!list.usage_error.empty()) {
    std::fputs(usage_error_text(list.usage_error).c_str(), err);
    return kExitUsage;
  }
  if (list.failure) {
    std::fputs(file_message(list.failure->path, list.failure->reason).c_str(), err);
    return kExitFailure;
  }

  PartyImage image{};
  LoadResult loaded = load_party(files, command.path, image);
  if (loaded.failure) {
    std::fputs(file_message(loaded.failure->path, loaded.failure->reason).c_str(), err);
    return kExitFailure;
  }
  // Tested before any value is judged, so a file of the wrong size gives this one message and no
  // refusal lines.
  if (!command.any_size && !party_sized(loaded.file)) {
    std::fputs(not_edited_message(loaded.file).c_str(), err);
    return kExitFailure;
  }

  // All judged against the file as read, before anything is stored.
  const PartyImage read = image;
  bool refused = false;
  std::vector<Judgement> judgements;
  for (const Assignment& assignment : list.assignments) {
    // Refused values are pushed too, which keeps judgements[i] the answer to assignments[i]; the
    // loop runs on so that each refused value gets its own line.
    judgements.push_back(judge_set_value(read, assignment.field, assignment.value));
    if (judgements.back().accepted()) continue;
    refused = true;
    std::fputs(refusal_line(assignment.field, assignment.value, judgements.back().reason).c_str(), err);
  }
  if (refused) return kExitFailure;
  // Stored in list order: when a field is named twice, both values were judged against the file as
  // read, and the later one is stored last.
  for (std::size_t i = 0; i < list.assignments.size(); ++i)
    store_field(image, list.assignments[i].field, judgements[i]);

  // Nothing asked: a file that changed since it was read is left alone, and
  // one whose bytes would not change is not written at all.
  const SaveResult saved =
      save_party(files, loaded.file, image, {.backup = command.backup, .accepted = nullptr, .skip_unchanged = true});
  const std::string& path = loaded.file.path();
  switch (saved.outcome) {
    case SaveOutcome::kSaved: std::fputs(save_notes(path, saved).c_str(), err); return kExitSuccess;
    case SaveOutcome::kUnchanged: return kExitSuccess;
    case SaveOutcome::kChangedSinceRead:
      std::fprintf(err, "varnethil: %s changed while it was being set; nothing written\n",
                   quoted_name(path, locale_name_charset()).c_str());
      return kExitFailure;
    case SaveOutcome::kFailed: break;
  }
  // Only kFailed breaks out of the switch to here; the other outcomes have returned without
  // looking at saved.failure.
  std::fputs(file_message(saved.failure.path, saved.failure.reason).c_str(), err);
  return kExitFailure;
}

}  // namespace varnethil
