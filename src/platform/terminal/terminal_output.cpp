#include "platform/terminal/terminal_output.h"

#include <algorithm>

#include "base/write_all.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_size.h"

namespace varnethil {

TerminalOutput::TerminalOutput(const TerminalCapabilities& capabilities, int fd)
    : capabilities_(capabilities),
      fd_(fd),
      writer_{capabilities.codes, capabilities.depth, capabilities.palette, capabilities.unicode, kScreenRows} {}

void TerminalOutput::present(const ScreenModel& model) {
  latest_ = model;
  if (state_ != State::kShown) return;
  // A resize fitted here has drawn the model already.
  fit_if_resized();
  if (!too_small_) {
    paint(latest_);
    return;
  }
  // The notice stays, but the title follows the program as ever.
  std::string bytes;
  title_change(bytes);
  write_all(fd_, bytes);
}

void TerminalOutput::write_raw(std::string_view bytes) {
  if (state_ == State::kGone) return;
  write_all(fd_, bytes);
}

void TerminalOutput::show_reversed(bool reversed) {
  if (state_ != State::kShown || too_small_) return;
  if (!reversed) {
    paint(latest_);
    return;
  }
  ScreenModel swapped = latest_;
  swapped.swap_colours();
  paint(swapped);
}

void TerminalOutput::cursor_visibility(bool visible, std::string& bytes) {
  if (cursor_shown_ == visible) return;
  bytes += visible ? capabilities_.codes.show_cursor : capabilities_.codes.hide_cursor;
  cursor_shown_ = visible;
}

void TerminalOutput::paint(const ScreenModel& model) {
  const bool visible = model.cursor_visible();
  // A place on a row not shown (no screen leaves one there while it waits)
  // stays on the terminal.
  const TerminalPlace place{std::min(model.row(), writer_.rows()) - 1, model.column() - 1};
  const std::optional<TerminalPlace> put = visible ? std::optional(place) : std::nullopt;
  std::string bytes;
  // Hidden before drawing, shown after: no cursor flickers across.
  if (!visible) cursor_visibility(false, bytes);
  if (sent_)
    writer_.write_frame(*sent_, model.cells(), put, bytes);
  else
    writer_.write_first(model.cells(), put, bytes);
  if (visible) cursor_visibility(true, bytes);
  title_change(bytes);
  write_all(fd_, bytes);
  sent_ = model.cells();
}

void TerminalOutput::show_title(std::string_view title) {
  if (capabilities_.title_stack != TitleStack::kNone) title_wanted_ = title;
}

void TerminalOutput::title_change(std::string& bytes) {
  if (title_wanted_ == title_shown_) return;
  bytes += title_setting_bytes(title_wanted_);
  title_shown_ = title_wanted_;
}

std::string_view TerminalOutput::title_push() const {
  return capabilities_.title_stack == TitleStack::kProgramPushes ? kTitlePush : std::string_view();
}

std::string_view TerminalOutput::title_pop() const {
  return capabilities_.title_stack == TitleStack::kProgramPushes ? kTitlePop : std::string_view();
}

void TerminalOutput::enter() {
  const TerminalCodes& codes = capabilities_.codes;
  // The user's title is pushed by the alternate-screen string, or here
  // after it; the program's own is set with the first frame.
  std::string bytes = codes.enter_screen + std::string(title_push());
  if (!capabilities_.unicode) bytes += codes.line_drawing_ready;
  write_all(fd_, bytes);
  writer_.forget();
  sent_.reset();
  cursor_shown_.reset();
  state_ = State::kShown;
}

void TerminalOutput::leave(bool for_now) {
  if (state_ != State::kShown) return;
  const TerminalCodes& codes = capabilities_.codes;
  std::string bytes;
  if (!(writer_.pen() == Pen{})) {
    if (writer_.pen().alternate) bytes += codes.alternate_off;
    bytes += codes.default_colours;
    bytes += codes.reset;
  }
  if (cursor_shown_ != true) bytes += codes.show_cursor;
  // Where there is no alternate screen, the shell goes on below the
  // program's picture.
  bytes += codes.move(terminal_rows_ - 1, 0);
  bytes += codes.leave_screen;
  bytes += title_pop();
  write_all(fd_, bytes);
  title_shown_.clear();
  state_ = for_now ? State::kNotShown : State::kGone;
}

std::string TerminalOutput::restore_bytes() const {
  const TerminalCodes& codes = capabilities_.codes;
  return codes.reset + codes.default_colours + codes.show_cursor + codes.leave_screen + std::string(title_pop());
}

void TerminalOutput::fit_if_resized() {
  if (state_ == State::kShown && terminal_signals::take_resize()) fit();
}

void TerminalOutput::fit(bool draw) {
  if (state_ != State::kShown) return;
  TerminalSize size = reported_size(fd_);
  if (!size.known()) size = {capabilities_.entry_rows, capabilities_.entry_columns};
  terminal_rows_ = size.rows;
  too_small_ = size.rows < kFewestShownRows || size.columns < kScreenColumns;
  const int shown = too_small_ ? writer_.rows() : std::min(size.rows, kScreenRows);
  const bool rows_changed = shown != writer_.rows();
  writer_.set_size(shown, size.columns);
  // What a screen draws by the rows shown moves at once, also mid-edit.
  if (rows_changed && rows_listener_ != nullptr) latest_ = rows_listener_->shown_rows_changed();
  // Whatever the terminal showed, and whatever pen others left it in, the
  // next frame is drawn whole.
  sent_.reset();
  writer_.forget();
  if (too_small_)
    show_size_notice(size.rows, size.columns);
  else if (draw)
    paint(latest_);
}

void TerminalOutput::show_size_notice(int rows, int columns) {
  std::string bytes;
  cursor_visibility(false, bytes);
  writer_.write_notice(size_notice_text(rows, columns), bytes);
  title_change(bytes);
  write_all(fd_, bytes);
}

}  // namespace varnethil
