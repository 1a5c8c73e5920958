/*
 * Turns the environment into one tone output, taking the first rule that fits. An explicit choice
 * wins over detection, the local console comes before any sound server, and the terminal bell is
 * what remains when nothing else fits. The server search probes each address before connecting to
 * it, and both steps work against the same deadline.
 */
#include "platform/sound/tone_output_chooser.h"

#include "base/ascii_case.h"
#include "platform/sound/bell_tone_output.h"
#include "platform/sound/console_bell_tone_output.h"
#include "platform/sound/flash_tone_output.h"
#include "platform/sound/pulse_tone_output.h"
#include "platform/sound/sound_server_probe.h"

namespace varnethil {

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

bool in_ssh_session(const SoundEnvironment& env) { return !env.ssh_connection.empty() || !env.ssh_tty.empty(); }

}  // namespace

std::unique_ptr<ToneOutput> connect_pulse_output(const std::string& server, RawTerminalWriter& bell,
                                                 std::chrono::steady_clock::time_point deadline) {
  return PulseToneOutput::connect(server, bell, deadline);
}

std::unique_ptr<ToneOutput> choose_tone_output(const SoundEnvironment& env, RawTerminalWriter& bell,
                                               const SoundServerConnector& connect) {
  const std::string choice = lower(env.sound_choice);
  if (choice == "none") return std::make_unique<SilentToneOutput>();
  if (choice == "bell") return std::make_unique<BellToneOutput>(bell);
  if (choice == "flash") return std::make_unique<FlashToneOutput>(bell, env.flash_reverses_video);

  if (env.console && env.on_virtual_console) return std::make_unique<ConsoleBellToneOutput>(bell);

  // A server reached over SSH would sound on the far machine, not here.
  if (!in_ssh_session(env)) {
    // One deadline serves the whole list, so time spent on a slow address is lost to those after
    // it.
    const auto deadline = std::chrono::steady_clock::now() + kSoundServerConnectBudget;
    for (const SoundServerAddress& address : sound_server_addresses(env)) {
      if (!sound_server_answers(address, deadline)) continue;
      // A null output moves on to the next address, and after the last one to the bell.
      if (auto output = connect(address.server_string(), bell, deadline)) return output;
    }
  }
  return std::make_unique<BellToneOutput>(bell);
}

}  // namespace varnethil
