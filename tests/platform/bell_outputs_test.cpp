// The terminal bell and the Linux console's pitched bell, seen through the
// bytes they write to the terminal.

#include <gtest/gtest.h>

#include <string>

#include "platform/sound/bell_tone_output.h"
#include "platform/sound/console_bell_tone_output.h"
#include "platform/sound/flash_tone_output.h"
#include "platform/timer_pitch.h"

namespace varnethil {
namespace {

class RecordingWriter : public RawTerminalWriter {
 public:
  void write_raw(std::string_view bytes) override { written.append(bytes); }
  void show_reversed(bool reversed) override { written.append(reversed ? "<swapped>" : "<as drawn>"); }
  std::string written;
};

// One tone as Screen::tone plays it, without the wait.
void sound(ToneOutput& output, int frequency, int ms) {
  output.start(*timer_pitch_hz(frequency), ms);
  output.stop();
}

// Light for the tone's length: the terminal's reverse video where its
// visible bell is that, else the screen drawn with its colours swapped; a
// signal in mid-flash puts normal video back.
TEST(FlashToneOutput, LightsForTheToneAndPutsTheScreenBack) {
  for (const bool terminal_reverses : {true, false}) {
    RecordingWriter writer;
    FlashToneOutput output(writer, terminal_reverses);
    output.start(*timer_pitch_hz(5000), 200);
    EXPECT_EQ(writer.written, terminal_reverses ? "\x1b[?5h" : "<swapped>");
    output.stop();
    EXPECT_EQ(writer.written, terminal_reverses ? "\x1b[?5h\x1b[?5l" : "<swapped><as drawn>");
    output.restore();  // nothing lit: nothing to put back
    EXPECT_EQ(writer.written, terminal_reverses ? "\x1b[?5h\x1b[?5l" : "<swapped><as drawn>");
    EXPECT_EQ(output.terminal_restore_bytes(), terminal_reverses ? "\x1b[?5l" : "");
    EXPECT_EQ(output.name(), "flash");
  }
}

TEST(FlashToneOutput, ReverseVideoOnlyWhereTheVisibleBellIsIt) {
  EXPECT_TRUE(flash_reverses_video("\x1b[?5h$<100/>\x1b[?5l"));  // xterm's
  EXPECT_FALSE(flash_reverses_video("\x1bg"));                   // screen's
  EXPECT_FALSE(flash_reverses_video("\x1b[?5h"));
  EXPECT_FALSE(flash_reverses_video(""));
}

TEST(ConsoleBellToneOutput, SetsPitchAndLengthBeforeEachBell) {
  RecordingWriter writer;
  ConsoleBellToneOutput output(writer);
  sound(output, 5000, 200);
  EXPECT_EQ(writer.written, "\x1b[10;5013]\x1b[11;200]\a");
  writer.written.clear();
  sound(output, 2500, 300);
  EXPECT_EQ(writer.written, "\x1b[10;2501]\x1b[11;300]\a");
}

TEST(ConsoleBellToneOutput, RestoreGivesTheConsoleItsDefaultBell) {
  RecordingWriter writer;
  ConsoleBellToneOutput output(writer);
  sound(output, 5000, 200);
  writer.written.clear();
  output.restore();
  EXPECT_EQ(writer.written, "\x1b[10;750]\x1b[11;125]");
  // The same bytes a signal handler writes.
  EXPECT_EQ(output.terminal_restore_bytes(), writer.written);
}

TEST(ConsoleBellBytes, KeepsPitchAndLengthWithinWhatTheConsoleTakes) {
  struct Case {
    double hz;
    int ms;
    const char* bytes;
  };
  const Case cases[] = {
      {2501.42, 300, "\x1b[10;2501]\x1b[11;300]\a"},
      {5013.6, 200, "\x1b[10;5014]\x1b[11;200]\a"},  // nearest hertz
      {440.5, 200, "\x1b[10;441]\x1b[11;200]\a"},    // a half up
      {1000, 0, "\x1b[10;1000]\x1b[11;125]\a"},      // no length announced: the console's usual
      {1000, -5, "\x1b[10;1000]\x1b[11;125]\a"},
      {1000, 2000, "\x1b[10;1000]\x1b[11;1999]\a"},  // 2000 or more would mean no bell at all
      {18.2, 100, "\x1b[10;21]\x1b[11;100]\a"},      // below what the speaker driver sounds
  };
  for (const Case& c : cases) EXPECT_EQ(console_bell_bytes(c.hz, c.ms), c.bytes) << c.hz << " Hz " << c.ms << " ms";
}

TEST(BellToneOutput, RingsOncePerToneAndChangesNothingToRestore) {
  RecordingWriter writer;
  BellToneOutput output(writer);
  sound(output, 5000, 200);
  sound(output, 2500, 300);
  EXPECT_EQ(writer.written, "\a\a");
  output.restore();
  EXPECT_EQ(writer.written, "\a\a");
  EXPECT_TRUE(output.terminal_restore_bytes().empty());
}

}  // namespace
}  // namespace varnethil
