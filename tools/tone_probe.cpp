// Sounds tones through the tone output the program would choose here, so a
// script can record and measure them. Prints the chosen output on stderr;
// bells go to stdout.
//
//   tone_probe [STEP]...   (default: alert done)
//
// Steps: alert, done, tone:HZ:MS (as the program sounds a tone), sleep:MS,
// unannounced:HZ:MS, a tone started with no length, so only its stop ends
// it, and await, which says "tone_probe: awaiting" on stderr and waits for a
// byte on stdin, so a script can act at a known point between two steps.

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/pulse_tone_output.h"
#include "platform/sound/tone_output_chooser.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/timer_pitch.h"
#include "screen/screen.h"

namespace varnethil {
namespace {

class StdoutBellWriter : public RawTerminalWriter {
 public:
  void write_raw(std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<std::size_t>(n);
    }
  }
};

// Just enough of a platform for tones: a real clock, real sleeps and the
// chosen output.
class ProbeBackend : public Display, public KeyInput, public Clock, public TerminalHold {
 public:
  explicit ProbeBackend(ToneOutput& output) : output_(output) {}

  operator Platform() { return {*this, *this, *this, output_, *this}; }

  void present(const ScreenModel&) override {}
  Key read_key() override { return Key::ch(27); }
  bool key_waiting() override { return false; }
  void discard_waiting_keys() override {}
  VideoConfig read_video_config() override { return {}; }
  void set_video_mode(const VideoConfig&) override {}
  std::int32_t clock_ms() override {
    return static_cast<std::int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count());
  }
  void sleep_until_ms(std::int32_t deadline_ms) override {
    const std::int32_t left = deadline_ms - clock_ms();
    if (left <= 0) return;
    timespec pause{left / 1000, static_cast<long>(left % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
  }
  CalendarDate today() override { return {}; }

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  ToneOutput& output_;
};

int run(int argc, char** argv) {
  std::vector<std::string> steps(argv + 1, argv + argc);
  if (steps.empty()) steps = {"alert", "done"};

  StdoutBellWriter writer;
  const int tty = isatty(STDIN_FILENO) ? STDIN_FILENO : STDOUT_FILENO;
  const auto chosen_at = std::chrono::steady_clock::now();
  std::unique_ptr<ToneOutput> output =
      choose_tone_output(sound_environment_of(TerminalEnvironment::from_process(tty)), writer);
  const auto choice_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - chosen_at).count();
  std::fprintf(stderr, "tone_probe: output %.*s (chosen in %lld us)\n", static_cast<int>(output->name().size()),
               output->name().data(), static_cast<long long>(choice_us));

  ProbeBackend backend(*output);
  Screen screen(backend);
  for (const std::string& step : steps) {
    int hz = 0, ms = 0;
    if (step == "alert") {
      screen.alert_tone();
    } else if (step == "done") {
      screen.done_tone();
    } else if (std::sscanf(step.c_str(), "tone:%d:%d", &hz, &ms) == 2) {
      screen.tone(hz, ms);
    } else if (std::sscanf(step.c_str(), "unannounced:%d:%d", &hz, &ms) == 2 && hz > 0) {
      output->start(*timer_pitch_hz(hz), 0);
      screen.wait_ms(ms);
      output->stop();
    } else if (std::sscanf(step.c_str(), "sleep:%d", &ms) == 1) {
      screen.wait_ms(ms);
    } else if (step == "await") {
      std::fprintf(stderr, "tone_probe: awaiting\n");
      char byte = 0;
      if (::read(STDIN_FILENO, &byte, 1) != 1) return 2;
    } else {
      std::fprintf(stderr, "tone_probe: unknown step %s\n", step.c_str());
      return 2;
    }
  }
  const auto* pulse = dynamic_cast<const PulseToneOutput*>(output.get());
  if (pulse != nullptr && pulse->fell_back()) std::fprintf(stderr, "tone_probe: fell back to bell\n");
  output->restore();
  return 0;
}

}  // namespace
}  // namespace varnethil

int main(int argc, char** argv) { return varnethil::run(argc, argv); }
