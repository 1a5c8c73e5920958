#pragma once
// Tones as a square wave through a PulseAudio (or PipeWire-pulse) server.
//
// Single-threaded: each tone's whole sound is written when it starts, so the
// server plays it without our help while the program holds for the tone;
// the client loop is only turned inside start() and stop(), each within a
// short deadline. A server that fails, disappears or stops taking data
// turns this output into the terminal bell for the rest of the run.

#include <chrono>
#include <memory>
#include <string>

#include "platform/sound/bell_tone_output.h"
#include "platform/sound/pulse_library.h"
#include "platform/tone_output.h"

namespace varnethil {

class PulseToneOutput : public ToneOutput {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr int kSampleRate = 48000;
  // About -15 dBFS: clearly audible, not startling.
  static constexpr std::int16_t kAmplitude = 5800;
  // How long start() and stop() may turn the client loop.
  static constexpr std::chrono::milliseconds kServiceBudget{20};

  // Connects to the server at `address` (a server string as the client
  // library takes it), without autospawn; nullptr unless both the connection
  // and a playback stream are ready before `deadline`.
  static std::unique_ptr<PulseToneOutput> connect(const std::string& address, RawTerminalWriter& fallback,
                                                  Clock::time_point deadline);
  ~PulseToneOutput() override;
  PulseToneOutput(const PulseToneOutput&) = delete;
  PulseToneOutput& operator=(const PulseToneOutput&) = delete;

  std::string_view name() const override { return "pulse"; }
  void start(double frequency_hz, int expected_ms) override;
  void stop() override;
  // Closes the connection; any later tone is a bell.
  void restore() override { release(); }

  // True once the server was lost and tones go to the bell.
  bool fell_back() const { return stream_ == nullptr; }

 private:
  PulseToneOutput(const pulse::Library& library, RawTerminalWriter& fallback);

  bool open(const std::string& address, Clock::time_point deadline);
  // Turns the client loop until `done` holds, the connection fails or the
  // deadline passes; true when `done` held.
  template <typename Done>
  bool run_until(Done done, Clock::time_point deadline);
  bool healthy() const;
  // Sends everything queued (and waits for the replies) within the budget.
  bool drain();
  void flush_unplayed();
  void release();

  const pulse::Library& lib_;
  BellToneOutput bell_;
  pulse::Mainloop* mainloop_ = nullptr;
  pulse::Context* context_ = nullptr;
  pulse::Stream* stream_ = nullptr;
  // When the sound written so far ends, by our clock.
  Clock::time_point written_until_{};
};

}  // namespace varnethil
