#pragma once
// What a shell command prints on stdout, for tests that look at files
// through the system's own tools (getfacl, getfattr).

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace varnethil::testing {

inline std::string output_of(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return "(popen failed)";
  std::string text;
  std::array<char, 4096> buffer{};
  while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), got);
  return text;
}

}  // namespace varnethil::testing
