#pragma once
// Picks the best tone output the user has, once, at start:
//   VARNETHIL_SOUND=bell, none or flash -> the terminal bell, silence, or light;
//   TERM=linux (or linux-*) on a local console -> the console's own bell, pitched;
//   a sound server answering and no SSH session -> a square wave through it;
//   otherwise                      -> the terminal bell.
// Never fails and never holds the program longer than kSoundServerBudget.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/raw_terminal_writer.h"
#include "platform/sound/sound_environment.h"
#include "platform/tone_output.h"

namespace varnethil {

// The longest the search for a sound server may hold the program,
// connection included; the connection itself must be ready a little sooner,
// leaving time to give up cleanly.
constexpr std::chrono::milliseconds kSoundServerBudget{50};
constexpr std::chrono::milliseconds kSoundServerConnectBudget{45};

// Opens a tone output on the server at `server` (a client library server
// string) before `deadline`, or gives nullptr.
using SoundServerConnector = std::function<std::unique_ptr<ToneOutput>(
    const std::string& server, RawTerminalWriter& bell, std::chrono::steady_clock::time_point deadline)>;

// The real connector: the pulse output.
std::unique_ptr<ToneOutput> connect_pulse_output(const std::string& server, RawTerminalWriter& bell,
                                                 std::chrono::steady_clock::time_point deadline);

std::unique_ptr<ToneOutput> choose_tone_output(const SoundEnvironment& env, RawTerminalWriter& bell,
                                               const SoundServerConnector& connect = connect_pulse_output);

}  // namespace varnethil
