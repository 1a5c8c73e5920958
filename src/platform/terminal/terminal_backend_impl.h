#pragma once
// What the terminal backend keeps, shared by the files that each hold one
// of its concerns: taking, holding and suspending the terminal
// (hold_and_suspend.cpp), the input pump (input_pump.cpp) and the clock
// (terminal_clock.cpp).

#include <curses.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/screen_model.h"
#include "platform/sound/raw_terminal_writer.h"
#include "platform/terminal/curses_painter.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/terminal/terminfo_probe.h"
#include "platform/terminal/user_modes.h"
#include "platform/terminal/window_title.h"
#include "platform/tone_output.h"

namespace varnethil {

struct SoundEnvironment;

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

enum class Hold { kNotYetTaken, kHeld, kGivenBack };

// Keys decoded ahead of the program before the pump stops reading.
constexpr std::size_t kMostKeysAhead = 4096;

struct TerminalBackend::Impl : RawTerminalWriter {
  Impl(TerminalFacts facts, bool unicode, const SoundEnvironment& sound);

  // Sound outputs reach the terminal here: before it is taken (the load
  // tones) and while held; output is up to date then, since the screen is
  // presented before every tone. Nothing is written once it is given back.
  void write_raw(std::string_view bytes) override;
  // The visible bell where the terminal has no reverse video of its own:
  // the latest screen drawn with every cell's colours swapped, then as it
  // was. Only while the terminal is held and the screen shown.
  void show_reversed(bool reversed) override;

  // Puts back what the sound output changed on the terminal (the console's
  // bell pitch), while writing to it is still allowed.
  void restore_sound() {
    if (tone_output) tone_output->restore();
  }

  // --- hold and suspend ---
  void take();
  void give_back();
  // The screen left for the shell, for good or for a suspend: the library's
  // pen and cursor, the user's screen and modes, unmarked pastes.
  void leave_screen();
  void give_back_before_taken();
  // The last step out: also what the tones changed before the terminal was
  // ever taken (a missing party file).
  void end();
  void service();
  // service() has something to do: looked at with the flag signals held,
  // just before a wait.
  bool service_due() const;
  void suspend();
  void suspend_before_taken();
  // Shows the size notice when the terminal is too small, else draws the
  // latest screen (unless `draw` is false).
  void check_size(bool draw = true);
  void redraw();
  // Ctrl-L: the whole screen drawn again from the model (or the notice).
  void repaint();
  // The title asked for, once the screen is on the terminal (after the
  // alternate-screen string that may push the user's), where it differs
  // from the one shown.
  void send_title();
  // What pushes and pops the user's title where the program does it itself.
  std::string_view title_push() const {
    return facts.title_stack == TitleStack::kProgramPushes ? kTitlePush : std::string_view();
  }
  std::string_view title_pop() const {
    return facts.title_stack == TitleStack::kProgramPushes ? kTitlePop : std::string_view();
  }

  // --- the input pump ---
  // Decodes every byte waiting, in large reads; decoded keys are dropped as
  // they come when `discarding`, so typed-ahead input costs no memory.
  void pump(bool discarding = false);
  void wait_for_input();
  [[noreturn]] void input_lost();

  // --- the clock ---
  std::int32_t now_ms() const;

  TerminalFacts facts;
  bool unicode;
  KeyDecoder decoder;
  std::unique_ptr<ToneOutput> tone_output;
  CursesPainter painter;
  timespec started{};
  Hold hold = Hold::kNotYetTaken;
  SCREEN* screen = nullptr;
  UserModes user_modes;
  termios shell_modes{};
  std::string restore_bytes;
  ScreenModel latest;  // the frame to show, kept for redraws
  bool too_small = false;
  ShownRowsListener* rows_listener = nullptr;
  std::string title_wanted;
  std::string title_shown;  // empty until set while held
};

}  // namespace varnethil
