#include "party/unsaved_edits.h"

#include <unistd.h>

#include "base/quoted_name.h"
#include "party/kept_edits.h"
#include "party/loaded_file.h"
#include "party/party_file_name.h"
#include "party/party_image.h"
#include "party/replace_file.h"
#include "platform/unsaved_keeper.h"

namespace varnethil {

UnsavedEdits::UnsavedEdits(const PartyImage& image, const LoadedFile& file) {
  // The bytes a save would write: the image, then the tail from the file
  // read at load, whatever has become of its name since.
  const unsaved_keeper::Edits edits{.image = image.data(),
                                    .saved = file.last_saved().data(),
                                    .size = kPartyFileSize,
                                    .tail_fd = file.tail_size() > 0 ? file.file_fd() : -1,
                                    .tail_size = file.tail_size()};
  // Kept beside the file, the edits are offered back at the next start on it.
  const unsaved_keeper::Place beside{.directory_fd = file.directory_fd(),
                                     .prefix = path_in_directory(file.directory_path(), ""),
                                     .note = "; varnethil offers them at its next start"};
  const unsaved_keeper::Place home = unsaved_keeper::open_home();
  home_fd_ = home.directory_fd;
  unsaved_keeper::Names names;
  for (int index = 0; index < kKeptEditsNames; ++index) names.kept.push_back(kept_edits_name(file.final_name(), index));
  // Of the kind the save makes, so that the next save removes one that a
  // kill during the keep leaves.
  const pid_t pid = ::getpid();
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
    names.temporaries.push_back(temporary_name_for(file.final_name(), pid, attempt));
  unsaved_keeper::arm(edits, beside, home, names, locale_name_charset());
}

UnsavedEdits::~UnsavedEdits() {
  unsaved_keeper::disarm();
  if (home_fd_ >= 0) ::close(home_fd_);
}

}  // namespace varnethil
