#pragma once
// The display and keyboard as one thing the program takes at start and
// gives back on its way out, selected the way a text-mode program selects a
// video mode.

namespace varnethil {

struct VideoConfig {
  int video_mode = 3;
  int text_rows = 25;
  friend bool operator==(const VideoConfig&, const VideoConfig&) = default;
};

// The 80x25 colour text mode the program selects at start.
constexpr int kColourTextMode = 3;

class TerminalHold {
 public:
  virtual ~TerminalHold() = default;

  virtual VideoConfig read_video_config() = 0;
  // Mode 3 takes the display for the program; the configuration read at start
  // gives it back as it was found.
  virtual void set_video_mode(const VideoConfig& config) = 0;
};

}  // namespace varnethil
