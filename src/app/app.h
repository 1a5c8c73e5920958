#pragma once
// The program-wide state every screen works on: the party image with its
// change flag, the screen, the video configuration found at start, and the
// file layer party.sav is read and written through, with the name it was
// found under. A test builds a fresh one over the headless backend.

#include <string>

#include "party/party_file_name.h"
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
  // The name party.sav was loaded from (it may differ in case, or be the
  // file named on the command line); saved back under the same name.
  std::string party_file_name{kPartyFileName};
};

}  // namespace varnethil
