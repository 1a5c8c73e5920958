#pragma once
// The program-wide state every screen works on: the party image with its
// change flag, the screen, the video configuration found at start, and the
// file layer party.sav is read and written through. A test builds a fresh
// one over the headless backend.

#include "party/party_image.h"
#include "platform/backend.h"
#include "screen/screen.h"

namespace varnethil {

class FileOps;

struct App {
  Screen& screen;
  Party& party;
  FileOps& files;
  VideoConfig saved_video_config{};
};

}  // namespace varnethil
