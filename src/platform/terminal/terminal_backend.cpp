#include "platform/terminal/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/screen_model.h"
#include "platform/sound/flash_tone_output.h"
#include "platform/sound/raw_terminal_writer.h"
#include "platform/sound/sound_environment.h"
#include "platform/sound/tone_output_chooser.h"
#include "platform/terminal/colour_mapping.h"
#include "platform/terminal/curses_painter.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminfo_probe.h"
#include "platform/terminal/user_modes.h"
#include "platform/write_all.h"

namespace varnethil {
namespace {

constexpr int kInputFd = STDIN_FILENO;
constexpr int kOutputFd = STDOUT_FILENO;

enum class Hold { kNotYetTaken, kHeld, kGivenBack };

// The terminal's size as the screen library may be told it. The library
// keeps sizes in a short and allocates every cell, so a terminal that
// reports 32768 columns crashes it, and far less already costs megabytes
// for cells the program never draws: each side is cut to a size no screen
// reaches. A side reported as 0 is unknown.
constexpr int kMostRows = 500, kMostColumns = 1000;

struct TerminalSize {
  int rows = 0, columns = 0;  // as reported: 0 when unknown
  bool known() const { return rows > 0 && columns > 0; }
  int usable_rows() const { return rows < kMostRows ? rows : kMostRows; }
  int usable_columns() const { return columns < kMostColumns ? columns : kMostColumns; }
};

bool on_controlling_terminal(int fd) {
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

TerminalSize reported_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_row, size.ws_col};
}

}  // namespace

struct TerminalBackend::Impl : RawTerminalWriter {
  Impl(TerminalFacts facts, bool unicode, const SoundEnvironment& sound)
      : facts(std::move(facts)),
        unicode(unicode),
        decoder(escape_delay_from(std::getenv("ESCDELAY"))),
        tone_output(make_tone_output(sound)),
        speaker(*tone_output) {
    for (const auto& [sequence, key] : this->facts.keys) decoder.define(sequence, key);
    ::clock_gettime(CLOCK_MONOTONIC, &started);
    // Keys typed during the load tones, before the terminal is taken, must
    // not echo onto the user's screen. The modes are recorded first and the
    // handlers armed with them, so every way out from here puts them back,
    // along with what the tones change (the console's bell).
    if (user_modes.record(kOutputFd)) {
      terminal_signals::install();
      // Copied: an empty view may hold no address at all, and the handler
      // copies from it.
      const std::string tone_restore(tone_output->terminal_restore_bytes());
      terminal_signals::arm(kOutputFd, user_modes.recorded(), tone_restore);
      user_modes.quiet();
    } else if (!tone_output->terminal_restore_bytes().empty()) {
      terminal_signals::install();
      terminal_signals::arm_bytes_only(kOutputFd, tone_output->terminal_restore_bytes());
    }
  }

  // The one place the tone output is chosen: once, at start, the best the
  // user has (a pitched console bell, a sound server, or the plain bell).
  std::unique_ptr<ToneOutput> make_tone_output(const SoundEnvironment& sound) {
    return choose_tone_output(sound, *this);
  }

  // Sound outputs reach the terminal here: before it is taken (the load
  // tones) and while held; output is up to date then, since the screen is
  // presented before every tone. Nothing is written once it is given back.
  void write_raw(std::string_view bytes) override {
    if (hold == Hold::kGivenBack) return;
    write_all(kOutputFd, bytes);
  }

  // The visible bell where the terminal has no reverse video of its own:
  // the latest screen drawn with every cell's colours swapped, then as it
  // was. Only while the terminal is held and the screen shown.
  void show_reversed(bool reversed) override {
    if (hold != Hold::kHeld || too_small) return;
    if (!reversed) {
      painter.paint(latest);
      return;
    }
    ScreenModel swapped = latest;
    swapped.swap_colours();
    painter.paint(swapped);
  }

  // Puts back what the sound output changed on the terminal (the console's
  // bell pitch), while writing to it is still allowed.
  void restore_sound() {
    if (tone_output) tone_output->restore();
  }

  std::int32_t now_ms() const {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ms =
        (static_cast<long long>(now.tv_sec) - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000;
    return static_cast<std::int32_t>(ms);
  }

  void take();
  void give_back();
  void give_back_before_taken();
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
  void pump();
  void wait_for_input();
  [[noreturn]] void input_lost();

  TerminalFacts facts;
  bool unicode;
  KeyDecoder decoder;
  std::unique_ptr<ToneOutput> tone_output;
  SpeakerPortDecoder speaker;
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
};

void TerminalBackend::Impl::take() {
  if (hold == Hold::kHeld) return;
  const bool first_time = screen == nullptr;
  // The user's own modes back before the library starts, so that it too
  // records them, not the quiet ones of the load tones.
  user_modes.restore();
  if (user_modes.record(kOutputFd))
    shell_modes = user_modes.recorded();
  else
    ::tcgetattr(kOutputFd, &shell_modes);
  // Our handlers first: the library then installs none of its own.
  terminal_signals::install();
  if (screen == nullptr) {
    // The library reads the size itself at start; where the terminal
    // reports more than it can hold, LINES and COLUMNS give it the cut size
    // instead.
    const TerminalSize size = reported_size(kOutputFd);
    if (size.known() && (size.rows != size.usable_rows() || size.columns != size.usable_columns())) {
      ::setenv("LINES", std::to_string(size.usable_rows()).c_str(), 1);
      ::setenv("COLUMNS", std::to_string(size.usable_columns()).c_str(), 1);
    }
    screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
      terminal_signals::disarm();
      restore_sound();
      std::fputs("varnethil: cannot start the terminal\n", stderr);
      std::exit(1);
    }
    set_term(screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Keys are read from the tty directly; never hold output back for them.
    typeahead(-1);
    const bool no_color = [] {
      const char* value = std::getenv("NO_COLOR");
      return value != nullptr && *value != '\0';
    }();
    ColourDepth depth = ColourDepth::kNone;
    if (!no_color && has_colors()) {
      start_color();
      use_default_colors();
      depth = colour_depth_for(COLORS, false);
    }
    painter.start(unicode, depth, ansi_palette_for(std::getenv("TERM")), kOutputFd);
    // Unbuffered keys without echo; Ctrl-C and Ctrl-Z still signal, but
    // Ctrl-S and Ctrl-Q no longer freeze output and CR stays CR.
    termios modes{};
    ::tcgetattr(kOutputFd, &modes);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    ::tcsetattr(kOutputFd, TCSANOW, &modes);
    def_prog_mode();
    restore_bytes = std::string(tone_output->terminal_restore_bytes()) + terminfo_string("sgr0") +
                    terminfo_string("op") + terminfo_string("cnorm") + terminfo_string("rmcup") + facts.paste_off;
  } else {
    painter.forget_frame();
  }
  hold = Hold::kHeld;
  terminal_signals::arm(kOutputFd, shell_modes, restore_bytes);
  // Pastes arrive marked, so that they reach a field whole; switched on
  // only once a signal would switch it off again.
  write_all(kOutputFd, facts.paste_on);
  // The first time, the screen is drawn when the program presents it: the
  // one from before holds only a cleared screen, which it would clear again.
  check_size(!first_time);
}

void TerminalBackend::Impl::give_back() {
  if (hold == Hold::kNotYetTaken) give_back_before_taken();
  if (hold != Hold::kHeld) return;
  restore_sound();
  painter.hand_back();
  terminal_signals::disarm();
  // Keys typed during the last work (the final save) are the program's: the
  // shell never runs them.
  ::tcflush(kInputFd, TCIFLUSH);
  // Leaves the alternate screen, shows the cursor, resets colours and puts
  // back the modes found when the library started.
  endwin();
  write_all(kOutputFd, facts.paste_off);
  hold = Hold::kGivenBack;
}

// Only the modes were changed: echo comes back before a message is shown.
void TerminalBackend::Impl::give_back_before_taken() {
  if (!user_modes.quiet_now()) return;
  user_modes.restore();
  if (tone_output->terminal_restore_bytes().empty())
    terminal_signals::disarm();
  else
    terminal_signals::arm_bytes_only(kOutputFd, tone_output->terminal_restore_bytes());
}

void TerminalBackend::Impl::service() {
  if (hold == Hold::kNotYetTaken && user_modes.quiet_now() && terminal_signals::take_suspend()) suspend_before_taken();
  if (hold != Hold::kHeld) return;
  if (terminal_signals::take_suspend()) suspend();
  if (terminal_signals::take_resize()) check_size();
}

bool TerminalBackend::Impl::service_due() const {
  switch (hold) {
    case Hold::kNotYetTaken: return user_modes.quiet_now() && terminal_signals::suspend_asked();
    case Hold::kHeld: return terminal_signals::suspend_asked() || terminal_signals::resize_asked();
    case Hold::kGivenBack: return false;
  }
  return false;
}

void TerminalBackend::Impl::suspend() {
  {
    const terminal_signals::OutputStopsHeld held;
    painter.hand_back();
    terminal_signals::disarm();
    endwin();
    write_all(kOutputFd, facts.paste_off);
  }
  terminal_signals::stop_until_foreground(kOutputFd);
  // Continued in the foreground (fg): take the terminal again and draw the
  // same screen. The size may have changed meanwhile.
  terminal_signals::arm(kOutputFd, shell_modes, restore_bytes);
  write_all(kOutputFd, facts.paste_on);
  (void)terminal_signals::take_resize();
  check_size();
}

// Ctrl-Z during the load tones: the shell gets the user's modes, and the
// quiet ones come back once the program is in the foreground again.
void TerminalBackend::Impl::suspend_before_taken() {
  {
    const terminal_signals::OutputStopsHeld held;
    user_modes.restore();
  }
  terminal_signals::stop_until_foreground(kOutputFd);
  user_modes.quiet();
}

void TerminalBackend::Impl::check_size(bool draw) {
  TerminalSize size = reported_size(kOutputFd);
  if (!size.known()) size = {LINES, COLS};
  const int rows = size.usable_rows(), columns = size.usable_columns();
  if (rows != LINES || columns != COLS) {
    painter.hand_back();
    resizeterm(rows, columns);
  }
  too_small = rows < kFewestShownRows || columns < kScreenColumns;
  const int shown = rows < kScreenRows ? rows : kScreenRows;
  if (!too_small && shown != painter.shown_rows()) {
    painter.set_shown_rows(shown);
    // What a screen draws by the rows shown moves at once, also mid-edit.
    if (rows_listener != nullptr) latest = rows_listener->shown_rows_changed();
  }
  if (too_small) {
    decoder.clear();
    painter.show_size_notice(size.rows, size.columns);
  } else if (draw) {
    redraw();
  }
}

void TerminalBackend::Impl::redraw() {
  werase(stdscr);
  clearok(curscr, TRUE);
  painter.forget_frame();
  painter.paint(latest);
}

void TerminalBackend::Impl::pump() {
  for (;;) {
    pollfd input{kInputFd, POLLIN, 0};
    const int ready = ::poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    std::uint8_t bytes[256];
    const ssize_t got = ::read(kInputFd, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) input_lost();
    decoder.feed(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(got)), now_ms());
  }
  decoder.advance(now_ms());
  // Acted on as it is read, also among keys about to be discarded.
  if (decoder.take_redraw_request()) repaint();
  if (too_small) decoder.clear();
}

void TerminalBackend::Impl::repaint() {
  // The library then forgets what it believes is on the terminal, and
  // clears it before drawing everything: whatever others wrote there goes.
  clearok(curscr, TRUE);
  check_size();
}

void TerminalBackend::Impl::wait_for_input() {
  int timeout = -1;
  if (const auto deadline = decoder.deadline_ms()) {
    const std::int32_t left = *deadline - now_ms();
    timeout = left > 0 ? left : 0;
  }
  const terminal_signals::FlagSignalsHeld held;
  if (service_due()) return;
  pollfd input{kInputFd, POLLIN, 0};
  const timespec limit{timeout / 1000, (timeout % 1000) * 1000000L};
  held.wait(&input, 1, timeout < 0 ? nullptr : &limit);
}

void TerminalBackend::Impl::input_lost() {
  // The terminal has gone (hung up): end as a hangup does.
  give_back();
  terminal_signals::disarm();
  ::raise(SIGHUP);
  std::_Exit(129);
}

// --- TerminalBackend ---

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& problem) { return open(problem, nullptr); }

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& problem, const SoundEnvironment& sound) {
  return open(problem, &sound);
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& problem, const SoundEnvironment* sound) {
  std::setlocale(LC_ALL, "");
  // Numbers are read and shown the same way in every locale.
  std::setlocale(LC_NUMERIC, "C");
  if (!::isatty(kInputFd)) {
    problem = "standard input is not a terminal";
    return nullptr;
  }
  if (!::isatty(kOutputFd)) {
    problem = "standard output is not a terminal";
    return nullptr;
  }
  // On a terminal it does not control (setsid, su -c without --pty), the
  // program gets no Ctrl-C, Ctrl-Z or resize from it and would fight the
  // terminal's own session for the keys.
  if (!on_controlling_terminal(kInputFd)) {
    problem = "the terminal is not this process's controlling terminal";
    return nullptr;
  }
  TerminalFacts facts;
  if (!probe_terminal(kOutputFd, facts, problem)) return nullptr;
  const bool unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  SoundEnvironment chosen_from = sound != nullptr ? *sound : SoundEnvironment::from_process(kOutputFd);
  chosen_from.flash_reverses_video = flash_reverses_video(facts.flash);
  return std::unique_ptr<TerminalBackend>(
      new TerminalBackend(std::make_unique<Impl>(std::move(facts), unicode, chosen_from)));
}

TerminalBackend::TerminalBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalBackend::~TerminalBackend() { impl_->give_back(); }

void TerminalBackend::present(const ScreenModel& model) {
  impl_->latest = model;
  if (impl_->hold != Hold::kHeld) return;
  // A resize serviced here may have drawn the model again.
  impl_->service();
  if (!impl_->too_small) impl_->painter.paint(impl_->latest);
}

int TerminalBackend::shown_rows() { return impl_->painter.shown_rows(); }

void TerminalBackend::listen_for_shown_rows(ShownRowsListener* listener) { impl_->rows_listener = listener; }

std::uint8_t TerminalBackend::read_key_byte() {
  for (;;) {
    impl_->service();
    impl_->pump();
    if (impl_->decoder.has_byte()) return impl_->decoder.take_byte();
    impl_->wait_for_input();
  }
}

bool TerminalBackend::key_byte_waiting() {
  impl_->service();
  impl_->pump();
  // A key still being told apart (a lone Esc, or the start of a sequence)
  // has been delivered too: it waits, and reading it takes at most the
  // escape delay. So an Esc typed ahead is discarded like any other key; so
  // is a paste still arriving, within its time limit.
  return impl_->decoder.key_pending();
}

std::string TerminalBackend::take_pasted_text() { return impl_->decoder.take_paste(); }

VideoConfig TerminalBackend::read_video_config() {
  const TerminalSize size = reported_size(kOutputFd);
  return VideoConfig{kTerminalAsFoundMode, size.rows > 0 ? size.usable_rows() : kScreenRows};
}

void TerminalBackend::set_video_mode(const VideoConfig& config) {
  if (config.video_mode == kColourTextMode)
    impl_->take();
  else
    impl_->give_back();
}

std::int32_t TerminalBackend::clock_ms() { return impl_->now_ms(); }

void TerminalBackend::sleep_until_ms(std::int32_t deadline_ms) {
  impl_->service();
  const terminal_signals::FlagSignalsHeld held;
  if (impl_->service_due()) return;
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const long long left_ns = (static_cast<long long>(impl_->started.tv_sec) - now.tv_sec) * 1000000000LL +
                            (impl_->started.tv_nsec - now.tv_nsec) + static_cast<long long>(deadline_ms) * 1000000LL;
  if (left_ns <= 0) return;
  const timespec left{static_cast<time_t>(left_ns / 1000000000LL), static_cast<long>(left_ns % 1000000000LL)};
  // A signal ends the sleep early; the caller checks the clock again.
  held.wait(nullptr, 0, &left);
}

CalendarDate TerminalBackend::today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

SpeakerPorts& TerminalBackend::speaker() { return impl_->speaker; }

void TerminalBackend::release_terminal() { impl_->give_back(); }

void TerminalBackend::write_stdout(std::string_view text) { write_all(kOutputFd, text); }

void TerminalBackend::write_stderr(std::string_view text) { write_all(STDERR_FILENO, text); }

void TerminalBackend::exit_program(int status) {
  // Exit before the terminal was ever taken (a missing party file): the
  // load tones may still have changed the console's bell.
  if (impl_->hold == Hold::kNotYetTaken) {
    impl_->give_back_before_taken();
    terminal_signals::disarm();
    impl_->restore_sound();
  }
  impl_->give_back();
  std::exit(status);
}

}  // namespace varnethil
