#pragma once
// The program-wide state every screen works on: the party image with its
// change flag, the screen, the video configuration found at start, the file
// layer party.sav is read and written through, the file as loaded (kept
// open until the end, the save goes to it), the backup policy a save
// honours and whether a file of another size is asked about. A test builds
// a fresh one over the headless backend.

#include <optional>
#include <string>

#include "party/backup_policy.h"
#include "party/kept_edits.h"
#include "party/loaded_file.h"
#include "party/party_image.h"
#include "platform/terminal_hold.h"
#include "screen/screen.h"

namespace varnethil {

class FileOps;

struct App {
  Screen& screen;
  Party& party;
  FileOps& files;
  VideoConfig saved_video_config{};
  // Where the party file is looked for: the file itself, or a directory
  // that holds it (the current one unless the command line names another).
  std::string party_path{"."};
  // The party file as the load found it; path() is the name it was loaded
  // from (it may differ in case, or be the file named on the command line).
  LoadedFile party_file{};
  // Whether and how a save keeps the file it displaces; none unless the
  // command line asks.
  BackupPolicy backup_policy{};
  // The file is meant whatever its size (--any-size): a file that is not
  // 502 bytes long is edited without asking.
  bool any_size = false;
  // The kept edits taken in place of the file at start: removed once a save
  // has written them.
  std::optional<KeptEdits> kept_edits_taken{};
  // What the saves made so far leave to say on stderr as the program ends
  // (a save from the menu does not end it).
  std::string notes_at_exit{};
};

}  // namespace varnethil
