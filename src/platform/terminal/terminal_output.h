#pragma once
// The terminal backend's output: the screen model drawn on the terminal by
// the frame writer, whole after the terminal was taken, resized or asked to
// be drawn again (Ctrl-L), and by its changes otherwise; the size notice
// while the terminal is too small; the bytes the sound outputs send. All of
// it through one write per frame, in the terminal's own strings.

#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/screen_model.h"
#include "platform/sound/raw_terminal_writer.h"
#include "platform/terminal/frame_diff.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/terminal_capabilities.h"

namespace varnethil {

class TerminalOutput : public Display, public RawTerminalWriter {
 public:
  // Draws on fd as `capabilities` say, which must outlive it.
  TerminalOutput(const TerminalCapabilities& capabilities, int fd);
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Keeps the model and, while the program's screen is up, draws it (after
  // fitting a resize that came meanwhile).
  void present(const ScreenModel& model) override;
  int shown_rows() override { return writer_.rows(); }
  void listen_for_shown_rows(ShownRowsListener* listener) override { rows_listener_ = listener; }
  // Set with the next frame drawn, where the terminal gives the user's
  // title back.
  void show_title(std::string_view title) override;

  // Sound outputs reach the terminal here: before it is taken (the load
  // tones) and while it is held; output is up to date then, since the
  // screen is presented before every tone. Nothing once it is given back.
  void write_raw(std::string_view bytes) override;
  // The visible bell where the terminal has no reverse video of its own:
  // the latest screen drawn with every cell's colours swapped, then as it
  // was. Only while the screen is up.
  void show_reversed(bool reversed) override;

  // The program's screen put up (the alternate screen where there is one),
  // nothing known of what the terminal shows.
  void enter();
  // The user's screen back: the pen plain, the cursor shown at the bottom
  // left, the alternate screen left. For good unless `for_now` (a suspend).
  void leave(bool for_now);
  // Fits the terminal's size: the notice when it is too small, else, when
  // `draw`, the latest model drawn whole.
  void fit(bool draw = true);
  // A resize asked for by its signal since the last look, fitted now.
  void fit_if_resized();
  // Ctrl-L: the whole screen drawn again, over whatever others wrote there.
  void repaint() { fit(); }
  bool too_small() const { return too_small_; }
  // What puts the user's screen back from anywhere (a fatal signal): the
  // pen plain, the cursor shown, the alternate screen left, the user's
  // title back.
  std::string restore_bytes() const;

 private:
  enum class State { kNotShown, kShown, kGone };

  void paint(const ScreenModel& model);
  void cursor_visibility(bool visible, std::string& bytes);
  void show_size_notice(int rows, int columns);
  // The title asked for, where it differs from the one shown.
  void title_change(std::string& bytes);
  // What pushes and pops the user's title where the program does it itself.
  std::string_view title_push() const;
  std::string_view title_pop() const;

  const TerminalCapabilities& capabilities_;
  int fd_;
  State state_ = State::kNotShown;
  FrameWriter writer_;
  std::optional<Frame> sent_;         // what the terminal shows, when known
  std::optional<bool> cursor_shown_;  // not known at first
  int terminal_rows_ = kScreenRows;
  ScreenModel latest_;  // the frame to show, kept for redraws
  bool too_small_ = false;
  ShownRowsListener* rows_listener_ = nullptr;
  std::string title_wanted_;
  std::string title_shown_;  // empty while the user's is shown
};

}  // namespace varnethil
