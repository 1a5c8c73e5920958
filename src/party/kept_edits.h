#pragma once
// The names unsaved edits are kept under when a signal from outside ends
// the program: NAME.save, then NAME.save.1 to NAME.save.99, beside the
// party file or in the home directory. NAME is the party file's name, cut
// at its end where it is long, so that the longest of them fits NAME_MAX.
// At start, the newest of them beside the party file is offered back when
// it is newer than the party; once its bytes are saved, it goes.

#include <sys/types.h>
#include <time.h>

#include <optional>
#include <string>

#include "party/party_image.h"

namespace varnethil {

class FileOps;
class LoadedFile;

constexpr int kKeptEditsNames = 100;

// The index-th name (0 to kKeptEditsNames - 1) for the party file called name.
std::string kept_edits_name(const std::string& name, int index);

// A kept file found beside the party file, and the image it holds.
struct KeptEdits {
  std::string name;  // in the party file's directory
  timespec modified{};
  dev_t device = 0;
  ino_t inode = 0;
  PartyImage image{};  // its first 502 bytes
};

// The newest kept file beside the party file worth offering: a regular
// file of the effective user's, at least 502 bytes long and modified after
// the party file. Hidden temporaries, links and anything unreadable are
// passed over; nothing when none is left.
std::optional<KeptEdits> find_kept_edits(FileOps& files, const LoadedFile& file);

// After a save of its bytes: removes the kept file when its name still
// holds the same file with the same first 502 bytes. True when it went.
bool remove_kept_edits(FileOps& files, const LoadedFile& file, const KeptEdits& kept);

}  // namespace varnethil
