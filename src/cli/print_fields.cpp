#include "cli/print_fields.h"

#include <cerrno>
#include <cstring>

#include "app/file_message.h"
#include "fields/field_table.h"
#include "fields/field_text.h"
#include "party/party_file.h"
#include "party/party_image.h"
#include "platform/exit_status.h"

namespace varnethil {

int print_fields(FileOps& files, const std::string& path, std::FILE* out, std::FILE* err) {
  PartyImage image{};
  const LoadResult loaded = load_party(files, path, image);
  if (loaded.failure) {
    std::fputs(file_message(loaded.failure->path, loaded.failure->reason).c_str(), err);
    return kExitFailure;
  }
  // The whole text at once, so a party that prints is printed whole or the
  // failure says so.
  std::string text;
  for (const FieldRef& field : all_fields()) text += field_name(field) + "=" + print_value(image, field) + "\n";
  if (std::fputs(text.c_str(), out) < 0 || std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "varnethil: write error: %s\n", std::strerror(errno));
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace varnethil
