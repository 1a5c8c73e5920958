#include "cli/print_fields.h"

#include "app/file_message.h"
#include "app/program_end.h"
#include "cli/command_line.h"
#include "cli/field_patterns.h"
#include "fields/field_table.h"
#include "fields/field_text.h"
#include "party/party_file.h"
#include "party/party_image.h"

namespace varnethil {

int print_fields(FileOps& files, const std::string& path, const std::vector<std::string>& patterns, std::FILE* out,
                 std::FILE* err) {
  PartyImage image{};
  // Only the image is printed: the tail is never read.
  const LoadResult loaded = load_party(files, path, image, TailReading::kNone);
  if (loaded.failure) {
    std::fputs(file_message(loaded.failure->path, loaded.failure->reason).c_str(), err);
    return kExitFailure;
  }
  // The whole text at once, so a party that prints is printed whole or the
  // failure says so.
  std::vector<bool> shown(all_fields().size(), patterns.empty());
  for (const std::string& pattern : patterns)
    for (const std::size_t place : matching_fields(pattern)) shown[place] = true;
  std::string text;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const FieldRef field = all_fields()[i];
    if (shown[i]) text += field_name(field) + "=" + print_value(image, field) + "\n";
  }
  std::fputs(text.c_str(), out);
  return flush_output(out, err);
}

}  // namespace varnethil
