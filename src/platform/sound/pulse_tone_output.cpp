#include "platform/sound/pulse_tone_output.h"

#include <algorithm>

#include "platform/sound/square_wave.h"

namespace varnethil {

namespace {

using Clock = PulseToneOutput::Clock;

// A tone whose length was not announced is written this long; its stop()
// cuts it.
constexpr int kUnannouncedToneMs = 2000;
constexpr int kLongestToneMs = 10000;
constexpr std::uint32_t kFrameBytes = sizeof(std::int16_t);
// A small target buffer keeps the server's latency, and so how far a sound
// can outlast its wait, to a few tens of milliseconds.
constexpr std::uint32_t kTargetBufferBytes = PulseToneOutput::kSampleRate / 1000 * 20 * kFrameBytes;
// A stop() this close to the written end lets the last of the sound play
// rather than cutting it.
constexpr auto kNaturalEndSlack = std::chrono::milliseconds(5);

int remaining_usec(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1'000'000));
}

}  // namespace

PulseToneOutput::PulseToneOutput(const pulse::Library& library, RawTerminalWriter& fallback)
    : lib_(library), bell_(fallback) {}

PulseToneOutput::~PulseToneOutput() { release(); }

std::unique_ptr<PulseToneOutput> PulseToneOutput::connect(const std::string& address, RawTerminalWriter& fallback,
                                                          Clock::time_point deadline) {
  const pulse::Library* library = pulse::load_library();
  if (library == nullptr) return nullptr;
  std::unique_ptr<PulseToneOutput> output(new PulseToneOutput(*library, fallback));
  if (!output->open(address, deadline)) return nullptr;
  return output;
}

template <typename Done>
bool PulseToneOutput::run_until(Done done, Clock::time_point deadline) {
  for (;;) {
    if (done()) return true;
    if (!healthy() || Clock::now() >= deadline) return false;
    // Waits for the connection at most until the deadline.
    if (lib_.mainloop_prepare(mainloop_, remaining_usec(deadline)) < 0) return false;
    if (lib_.mainloop_poll(mainloop_) < 0) return false;
    if (lib_.mainloop_dispatch(mainloop_) < 0) return false;
  }
}

bool PulseToneOutput::healthy() const {
  if (context_ == nullptr) return false;
  const int context_state = lib_.context_get_state(context_);
  if (context_state == pulse::kContextFailed || context_state == pulse::kContextTerminated) return false;
  if (stream_ != nullptr) {
    const int stream_state = lib_.stream_get_state(stream_);
    if (stream_state == pulse::kStreamFailed || stream_state == pulse::kStreamTerminated) return false;
  }
  return true;
}

bool PulseToneOutput::open(const std::string& address, Clock::time_point deadline) {
  mainloop_ = lib_.mainloop_new();
  if (mainloop_ == nullptr) return false;
  context_ = lib_.context_new(lib_.mainloop_get_api(mainloop_), "varnethil");
  if (context_ == nullptr) return false;
  if (lib_.context_connect(context_, address.c_str(), pulse::kContextNoAutospawn, nullptr) < 0) return false;
  if (!run_until([&] { return lib_.context_get_state(context_) == pulse::kContextReady; }, deadline)) return false;

  const pulse::SampleSpec sample_format{pulse::kSampleS16LE, kSampleRate, 1};
  stream_ = lib_.stream_new(context_, "tone", &sample_format, nullptr);
  if (stream_ == nullptr) return false;
  // Playback starts as soon as one frame is there and stops when the sound
  // runs out, so every tone starts at once and nothing lags behind.
  const pulse::BufferAttr attr{static_cast<std::uint32_t>(-1), kTargetBufferBytes, kFrameBytes,
                               static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1)};
  if (lib_.stream_connect_playback(stream_, nullptr, &attr, pulse::kStreamAdjustLatency, nullptr, nullptr) < 0)
    return false;
  return run_until([&] { return lib_.stream_get_state(stream_) == pulse::kStreamReady; }, deadline);
}

bool PulseToneOutput::drain() {
  return run_until([&] { return lib_.context_is_pending(context_) == 0; }, Clock::now() + kServiceBudget);
}

void PulseToneOutput::flush_unplayed() {
  if (pulse::Operation* op = lib_.stream_flush(stream_, nullptr, nullptr)) lib_.operation_unref(op);
  written_until_ = Clock::now();
}

void PulseToneOutput::start(double frequency_hz, int expected_ms) {
  if (fell_back()) return bell_.start(frequency_hz, expected_ms);
  // Take in whatever the server said meanwhile; it may have gone away.
  lib_.mainloop_iterate(mainloop_, 0, nullptr);
  if (!healthy()) {
    release();
    return bell_.start(frequency_hz, expected_ms);
  }
  // Each tone begins fresh: nothing left over from an earlier one plays first.
  if (Clock::now() < written_until_) flush_unplayed();

  const int ms = expected_ms > 0 ? std::min(expected_ms, kLongestToneMs) : kUnannouncedToneMs;
  const std::vector<std::int16_t> samples = square_wave(frequency_hz, kSampleRate, ms, kAmplitude);
  const auto now = Clock::now();
  if (lib_.stream_write(stream_, samples.data(), samples.size() * sizeof(std::int16_t), nullptr, 0,
                        pulse::kSeekRelative) < 0 ||
      !drain()) {
    release();
    return bell_.start(frequency_hz, expected_ms);
  }
  written_until_ = now + std::chrono::milliseconds(ms);
}

void PulseToneOutput::stop() {
  if (fell_back()) return bell_.stop();
  // Stopped before its sound ran out (a tone of unknown length, or a short
  // one): the rest must not sound past the wait.
  if (Clock::now() + kNaturalEndSlack < written_until_) {
    flush_unplayed();
    if (!drain()) release();
  }
}

void PulseToneOutput::release() {
  if (stream_ != nullptr) {
    lib_.stream_disconnect(stream_);
    lib_.stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_ != nullptr) {
    lib_.context_disconnect(context_);
    lib_.context_unref(context_);
    context_ = nullptr;
  }
  if (mainloop_ != nullptr) {
    lib_.mainloop_free(mainloop_);
    mainloop_ = nullptr;
  }
}

}  // namespace varnethil
