#pragma once
// Where a save really lands: a party.sav that is a symbolic link keeps its
// link, and the file it points to is the one replaced.

#include <optional>
#include <string>

namespace varnethil {

class FileOps;

// path itself when it is no link (or does not exist); otherwise the end of
// its chain of links, which need not exist. Nothing for a chain that loops
// or is too long to follow.
std::optional<std::string> resolve_link_target(FileOps& files, std::string path);

// The directory part of path with its trailing slash ("" for a bare name),
// and the last component.
std::string directory_prefix(const std::string& path);
std::string last_component(const std::string& path);

}  // namespace varnethil
