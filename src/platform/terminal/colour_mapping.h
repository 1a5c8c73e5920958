#pragma once
// Text-mode colours (foreground 0-15, background 0-7) turned into what a
// terminal of a given colour depth can show. A pure function, so every depth
// can be checked without a terminal.

namespace varnethil {

enum class ColourDepth {
  kNone,     // monochrome, or NO_COLOR set: attributes only
  kEight,    // ANSI 0-7; bright foregrounds through bold
  kSixteen,  // ANSI 0-15
  k256,      // the fixed colour cube and grey ramp (16-255)
};

// How many colours the terminal offers, and whether the user asked for none.
ColourDepth colour_depth_for(int terminal_colours, bool no_color_requested);

// The colours a terminal shows for ANSI 0-15 unless its user changed them.
// They differ where the text mode's brown stands: the Linux console shows
// brown, xterm and the terminals like it a dark yellow on which yellow text
// can hardly be read.
enum class AnsiPalette {
  kVga,    // the Linux console
  kXterm,  // every other terminal; tmux and screen pass on an outer one's
};

struct TerminalColours {
  int foreground = -1;  // terminal colour index; -1 means none (kNone)
  int background = -1;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const TerminalColours&, const TerminalColours&) = default;
};

// With 8 or 16 colours on an xterm palette, a brown background shows red:
// the nearest of its colours to brown that keeps yellow and white text
// legible.
TerminalColours map_colours(int foreground, int background, ColourDepth depth, AnsiPalette palette);

// ANSI index of a text-mode colour 0-15: red and blue swap places.
int ansi_index(int text_mode_colour);

// Index 16-255 of the fixed colour nearest to text-mode colour 0-15 (the
// first 16 indices follow the user's theme and are avoided).
int fixed_256_index(int text_mode_colour);

}  // namespace varnethil
