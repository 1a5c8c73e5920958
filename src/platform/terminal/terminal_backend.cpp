#include "platform/terminal/terminal_backend.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sound/flash_tone_output.h"
#include "platform/sound/sound_environment.h"
#include "platform/sound/tone_output_chooser.h"
#include "platform/terminal/terminal_backend_impl.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_size.h"
#include "platform/write_all.h"

namespace varnethil {
namespace {

bool on_controlling_terminal(int fd) {
  const pid_t session = ::tcgetsid(fd);
  return session != -1 && session == ::getsid(0);
}

}  // namespace

TerminalBackend::Impl::Impl(TerminalFacts facts, bool unicode, const SoundEnvironment& sound)
    : facts(std::move(facts)),
      unicode(unicode),
      decoder(escape_delay_from(std::getenv("ESCDELAY"))),
      // The one place the tone output is chosen: once, at start, the best
      // the user has (a pitched console bell, a sound server, or the plain
      // bell).
      tone_output(choose_tone_output(sound, *this)) {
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

void TerminalBackend::Impl::write_raw(std::string_view bytes) {
  if (hold == Hold::kGivenBack) return;
  write_all(kOutputFd, bytes);
}

void TerminalBackend::Impl::show_reversed(bool reversed) {
  if (hold != Hold::kHeld || too_small) return;
  if (!reversed) {
    painter.paint(latest);
    return;
  }
  ScreenModel swapped = latest;
  swapped.swap_colours();
  painter.paint(swapped);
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

TerminalBackend::~TerminalBackend() { impl_->end(); }

TerminalBackend::operator Platform() { return {*this, *this, *this, tones(), *this}; }

void TerminalBackend::present(const ScreenModel& model) {
  impl_->latest = model;
  if (impl_->hold != Hold::kHeld) return;
  // A resize serviced here may have drawn the model again.
  impl_->service();
  if (!impl_->too_small) impl_->painter.paint(impl_->latest);
  impl_->send_title();
}

void TerminalBackend::show_title(std::string_view title) {
  if (impl_->facts.title_stack != TitleStack::kNone) impl_->title_wanted = title;
}

int TerminalBackend::shown_rows() { return impl_->painter.shown_rows(); }

void TerminalBackend::listen_for_shown_rows(ShownRowsListener* listener) { impl_->rows_listener = listener; }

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

void TerminalBackend::release_terminal() { impl_->give_back(); }

ToneOutput& TerminalBackend::tones() { return *impl_->tone_output; }

}  // namespace varnethil
