#include "cli/set_fields.h"

#include <cstring>
#include <string>

#include "cli/assignments.h"
#include "fields/field_store.h"
#include "fields/field_text.h"
#include "fields/set_judge.h"
#include "party/party_file.h"
#include "party/party_image.h"
#include "party/replace_file.h"
#include "platform/exit_status.h"
#include "platform/quoted_name.h"

namespace varnethil {
namespace {

std::string shown_file(const std::string& name) { return quoted_name(name, locale_name_charset()); }

}  // namespace

int set_fields(const CommandLine& command, FileOps& files, std::FILE* in, std::FILE* err) {
  const AssignmentList list = read_assignments(command.sets, in);
  if (!list.usage_error.empty()) {
    std::fputs(usage_error_text(list.usage_error).c_str(), err);
    return kExitUsage;
  }
  if (!list.failure.empty()) {
    std::fprintf(err, "varnethil: %s\n", list.failure.c_str());
    return kExitFailure;
  }

  PartyImage loaded{};
  const PartyRead read = read_party(files, command.path, loaded);
  if (!read.read) {
    std::fprintf(err, "varnethil: %s: %s\n", shown_file(read.name).c_str(), read.problem.c_str());
    return kExitFailure;
  }

  // All judged against the file as read, before anything is stored.
  PartyImage image = loaded;
  bool refused = false;
  std::vector<Judgement> judgements;
  for (const Assignment& assignment : list.assignments) {
    judgements.push_back(judge_set_value(loaded, assignment.field, assignment.value));
    if (judgements.back().accepted()) continue;
    refused = true;
    std::fprintf(err, "varnethil: %s: %s %s\n", field_name(assignment.field).c_str(),
                 escape_value(assignment.value).c_str(), judgements.back().reason.c_str());
  }
  if (refused) return kExitFailure;
  for (std::size_t i = 0; i < list.assignments.size(); ++i)
    store_field(image, list.assignments[i].field, judgements[i]);
  if (std::memcmp(image.data(), loaded.data(), kPartyFileSize) == 0) return kExitSuccess;

  const ReplaceResult saved = replace_file_contents(files, read.name, image.data(), kPartyFileSize);
  if (!saved.replaced || !saved.problem.empty()) {
    std::fprintf(err, "varnethil: %s: %s\n", shown_file(read.name).c_str(), saved.problem.c_str());
  }
  return saved.replaced ? kExitSuccess : kExitFailure;
}

}  // namespace varnethil
