#pragma once
// Finding a sound server cheaply before the client library is loaded: where
// it should listen, and whether anything accepts a connection there.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/sound_environment.h"

namespace varnethil {

// One place a server may listen, as the client library's server string
// ("unix:/run/user/1000/pulse/native", "tcp:127.0.0.1:4713").
struct SoundServerAddress {
  enum Kind { kUnix, kTcp } kind;
  std::string path;  // kUnix
  std::string host;  // kTcp: a numeric IPv4 or IPv6 address
  int port = 4713;   // kTcp

  std::string server_string() const;
};

// The places to try, in order: every entry of PULSE_SERVER when it is set
// (entries this program cannot check without blocking, such as host names
// that need a lookup, are left out), else $XDG_RUNTIME_DIR/pulse/native.
std::vector<SoundServerAddress> sound_server_addresses(const SoundEnvironment& env);

// Parses one PULSE_SERVER entry: "unix:PATH", "/PATH", "tcp:HOST[:PORT]",
// "tcp4:", "tcp6:", "HOST[:PORT]", "[V6]:PORT", each optionally prefixed
// with "{machine-id}". Only numeric hosts and "localhost" are taken.
std::optional<SoundServerAddress> parse_sound_server(const std::string& entry);

// True when something accepts a connection at `address` before `deadline`.
// The connection is closed again at once.
bool sound_server_answers(const SoundServerAddress& address, std::chrono::steady_clock::time_point deadline);

}  // namespace varnethil
