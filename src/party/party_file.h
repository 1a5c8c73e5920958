#pragma once
// Reading party.sav into the image at start and writing it back on a save:
// a read and a write that need no screen and never end the program. Each
// answers with what it did, or what failed, on which path, and why; the
// tones, the screens and the exit belong to the caller.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "party/backup_policy.h"
#include "party/file_contents.h"
#include "party/loaded_file.h"
#include "party/party_file_name.h"

namespace varnethil {

class FileOps;
struct PartyImage;

enum class FileAction { kRead, kWrite };

struct FileFailure {
  FileAction action = FileAction::kRead;  // what failed
  std::string path;                       // as the user named or the program found it, raw
  std::string reason;                     // names in it already quoted for any terminal
};

struct LoadResult {
  LoadedFile file;                     // unless failed
  std::optional<FileFailure> failure;  // why nothing was loaded
};

// path is the party file itself, or a directory holding party.sav (in any
// letter case). Opened as named (so the kernel's link protections apply),
// then again through its final directory and name, which must be the same
// file. Up to 502 bytes go into image (a shorter file leaves the rest zero);
// a longer file's size and what stands for its tail (as `reading` says)
// are kept. A file that is
// no regular file, or cannot be opened or read, fails.
LoadResult load_party(FileOps& files, const std::string& path, PartyImage& image,
                      TailReading reading = TailReading::kStampOrDigest);

enum class SaveOutcome {
  kSaved,             // the file holds the image (and the tail kept)
  kUnchanged,         // asked to skip an unchanged image: nothing written
  kChangedSinceRead,  // the file is not what was read: nothing written
  kFailed,            // nothing written; failure says why
};

// Told between the pieces of a save's long steps (the copy of a long file's
// tail), so that the caller can show a long save is still going. The save
// itself draws nothing.
class SaveProgress {
 public:
  // `done` of the `total` bytes past the image are copied.
  virtual void saving(std::uint64_t done, std::uint64_t total) = 0;

 protected:
  ~SaveProgress() = default;
};

struct SaveRequest {
  BackupPolicy backup;
  // The state of the file the user agreed to overwrite; only that state,
  // and the one read, may be replaced.
  const EntryState* accepted = nullptr;
  // Write nothing when the image equals the bytes read or last saved.
  bool skip_unchanged = false;
  // Told how far the save is; may be null.
  SaveProgress* progress = nullptr;
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::kFailed;
  FileFailure failure;  // kFailed
  EntryState found;     // kChangedSinceRead: the file as it is now
  // kSaved: a doubt that the save lasts a crash (its directory could not be
  // flushed); else empty.
  std::string doubt;
  // kSaved: the links the replaced file had, when more than one.
  nlink_t replaced_links = 0;
};

// Whether the file under the final name still is what was read (or the
// state accepted): nothing when it is, or when that cannot be told here
// (the save then says why); else what it is now. Nothing is written.
std::optional<EntryState> changed_since_read(FileOps& files, LoadedFile& loaded, const EntryState* accepted);

// Replaces the file under loaded's final name, in loaded's directory, with
// the image and the tail read at load, all at once or not at all: the file
// holds its old bytes or all of the new ones, and keeps its owner, group,
// mode and attributes. The comparison is made again at the last moment.
SaveResult save_party(FileOps& files, LoadedFile& loaded, const PartyImage& image, const SaveRequest& request);

}  // namespace varnethil
