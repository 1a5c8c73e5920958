#include "party/link_target.h"

#include <climits>

#include "party/file_ops.h"

namespace varnethil {

namespace {
constexpr int kMaxLinkHops = 40;  // as the kernel allows
}

std::string directory_prefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string last_component(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> resolve_link_target(FileOps& files, std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    char buffer[PATH_MAX];
    const ssize_t length = files.readlink(path.c_str(), buffer, sizeof buffer);
    if (length < 0) return path;  // not a link, or not there: the path itself
    if (static_cast<std::size_t>(length) >= sizeof buffer) return std::nullopt;
    if (length == 0) return std::nullopt;
    std::string target(buffer, static_cast<std::size_t>(length));
    // A relative link is read from the directory that holds the link.
    path = target.front() == '/' ? target : directory_prefix(path) + target;
  }
  return std::nullopt;
}

}  // namespace varnethil
