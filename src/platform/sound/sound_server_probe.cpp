/*
 * Turns the sound server settings into a list of addresses, and tests an address by connecting a
 * socket to it and closing it again without sending anything. Text entries go through
 * parse_sound_server, which hands the network forms to parse_tcp; an entry that cannot be used
 * comes back as nullopt and is left out of the list. Hosts must be numeric or "localhost", so no
 * step waits for a name lookup. The sockets are non-blocking, and the one wait, for a TCP
 * connection to complete, is bounded by the caller's deadline.
 */
#include "platform/sound/sound_server_probe.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace varnethil {

namespace {

using Clock = std::chrono::steady_clock;

// "HOST", "HOST:PORT", "[V6]", "[V6]:PORT", or a bare IPv6 address.
std::optional<SoundServerAddress> parse_tcp(std::string rest) {
  SoundServerAddress address{SoundServerAddress::kTcp, "", "", 4713};
  std::string port_text;
  if (rest.starts_with('[')) {
    const auto close = rest.find(']');
    if (close == std::string::npos) return std::nullopt;
    address.host = rest.substr(1, close - 1);
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') return std::nullopt;
      port_text = rest.substr(close + 2);
    }
  } else if (std::count(rest.begin(), rest.end(), ':') == 1) {
    const auto colon = rest.find(':');
    address.host = rest.substr(0, colon);
    port_text = rest.substr(colon + 1);
  } else {
    address.host = rest;
  }
  if (address.host == "localhost") address.host = "127.0.0.1";
  in6_addr v6{};
  in_addr v4{};
  if (inet_pton(AF_INET, address.host.c_str(), &v4) != 1 && inet_pton(AF_INET6, address.host.c_str(), &v6) != 1)
    return std::nullopt;
  if (!port_text.empty()) {
    const bool digits = std::all_of(port_text.begin(), port_text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Checked before the conversion, so std::stoi sees at most 99999 and can neither throw nor
    // overflow; the range check below then turns away 0 and 65536.
    if (port_text.size() > 5 || !digits) return std::nullopt;
    address.port = std::stoi(port_text);
    if (address.port < 1 || address.port > 65535) return std::nullopt;
  }
  return address;
}

bool wait_connected(int fd, Clock::time_point deadline) {
  for (;;) {
    // Worked out again on each turn, so a poll interrupted by a signal does not lengthen the whole
    // wait. The cast drops fractions: with 0.9 ms left the wait is already over.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // Writable only means that the attempt has ended; SO_ERROR tells a connection from a refusal.
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
  }
}

bool connect_before(int fd, const sockaddr* to, socklen_t length, Clock::time_point deadline) {
  if (connect(fd, to, length) == 0) return true;
  return errno == EINPROGRESS && wait_connected(fd, deadline);
}

}  // namespace

std::string SoundServerAddress::server_string() const {
  if (kind == kUnix) return "unix:" + path;
  // Brackets keep the colons of an IPv6 host apart from the one before the port: ::1 with port
  // 4713 becomes tcp:[::1]:4713.
  const bool v6 = host.find(':') != std::string::npos;
  return "tcp:" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<SoundServerAddress> parse_sound_server(const std::string& entry) {
  std::string rest = entry;
  if (rest.starts_with('{')) {
    // A machine id: the entry is only for that machine's local server; the
    // socket check below tells whether it is here.
    const auto close = rest.find('}');
    if (close == std::string::npos) return std::nullopt;
    rest = rest.substr(close + 1);
  }
  if (rest.empty()) return std::nullopt;
  if (rest.starts_with("unix:"))
    rest = rest.substr(5);
  else if (rest.starts_with("tcp:") || rest.starts_with("tcp4:") || rest.starts_with("tcp6:"))
    return parse_tcp(rest.substr(rest.find(':') + 1));
  else if (rest[0] != '/')
    return parse_tcp(rest);
  if (rest.empty() || rest[0] != '/') return std::nullopt;
  return SoundServerAddress{SoundServerAddress::kUnix, rest, "", 0};
}

std::vector<SoundServerAddress> sound_server_addresses(const SoundEnvironment& env) {
  std::vector<SoundServerAddress> addresses;
  if (!env.pulse_server.empty()) {
    // Entries are separated by runs of blanks, as the sound library splits them.
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::string_view list = env.pulse_server;
    for (std::size_t start = list.find_first_not_of(kBlanks); start != std::string_view::npos;) {
      // The last entry may have no blank after it; the search then gives npos, which std::min
      // turns into the end of the list.
      const std::size_t end = std::min(list.find_first_of(kBlanks, start), list.size());
      if (auto address = parse_sound_server(std::string(list.substr(start, end - start))))
        addresses.push_back(*address);
      start = list.find_first_not_of(kBlanks, end);
    }
    // Returned even when no entry could be used: a PULSE_SERVER that is set rules out the socket
    // in the runtime directory.
    return addresses;
  }
  if (!env.xdg_runtime_dir.empty())
    addresses.push_back({SoundServerAddress::kUnix, env.xdg_runtime_dir + "/pulse/native", "", 0});
  return addresses;
}

bool sound_server_answers(const SoundServerAddress& address, Clock::time_point deadline) {
  if (address.kind == SoundServerAddress::kUnix) {
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    // The copy below includes the terminating zero, so a path that exactly fills sun_path is
    // already too long.
    if (address.path.size() >= sizeof to.sun_path) return false;
    std::memcpy(to.sun_path, address.path.c_str(), address.path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A local socket connects at once or not at all; a full backlog counts
    // as not answering.
    const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    close(fd);
    return answered;
  }
  sockaddr_storage to{};
  socklen_t length = 0;
  int family = AF_INET;
  auto* v4 = reinterpret_cast<sockaddr_in*>(&to);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&to);
  if (inet_pton(AF_INET, address.host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<std::uint16_t>(address.port));
    length = sizeof *v4;
  } else if (inet_pton(AF_INET6, address.host.c_str(), &v6->sin6_addr) == 1) {
    family = AF_INET6;
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(address.port));
    length = sizeof *v6;
  } else {
    return false;
  }
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = connect_before(fd, reinterpret_cast<const sockaddr*>(&to), length, deadline);
  close(fd);
  return answered;
}

}  // namespace varnethil
