#include <gtest/gtest.h>

#include "platform/sound/sound_environment.h"
#include "platform/sound/sound_server_probe.h"

namespace varnethil {
namespace {

std::vector<std::string> servers_for(const std::string& pulse_server) {
  SoundEnvironment env;
  env.pulse_server = pulse_server;
  env.xdg_runtime_dir = "/run/user/1000";
  std::vector<std::string> found;
  for (const SoundServerAddress& address : sound_server_addresses(env)) found.push_back(address.server_string());
  return found;
}

TEST(SoundServerList, EntriesAreSplitAtRunsOfBlanks) {
  using List = std::vector<std::string>;
  EXPECT_EQ(servers_for("/a"), List{"unix:/a"});
  EXPECT_EQ(servers_for("  unix:/a\t\ntcp:127.0.0.1:9 \t/b "), (List{"unix:/a", "tcp:127.0.0.1:9", "unix:/b"}));
  // Entries that cannot be parsed are dropped; the others keep their order.
  EXPECT_EQ(servers_for("[::1 /b {id}/c"), (List{"unix:/b", "unix:/c"}));
  // A list of blanks names no server, and the runtime directory is not used.
  EXPECT_EQ(servers_for(" \t "), List{});
  EXPECT_EQ(servers_for(""), List{"unix:/run/user/1000/pulse/native"});
}

}  // namespace
}  // namespace varnethil
