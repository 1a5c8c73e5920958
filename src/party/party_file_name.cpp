/*
 * Matches directory entries to party.sav by ASCII case alone, gives the variants in sorted order,
 * and joins a chosen name to its directory.
 */
#include "party/party_file_name.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "party/file_ops.h"

namespace varnethil {

bool is_party_file_name(const std::string& name) {
  const std::size_t length = std::strlen(kPartyFileName);
  if (name.size() != length) return false;
  // Only name is lowered, so kPartyFileName must itself stay all lower case.
  for (std::size_t i = 0; i < length; ++i)
    if (ascii_lower(name[i]) != kPartyFileName[i]) return false;
  return true;
}

std::vector<std::string> party_file_case_variants(FileOps& files, const std::string& directory) {
  std::vector<std::string> variants;
  for (std::string& name : files.list_directory(directory.c_str()))
    if (name != kPartyFileName && is_party_file_name(name)) variants.push_back(std::move(name));
  std::sort(variants.begin(), variants.end());
  return variants;
}

std::string path_in_directory(const std::string& directory, const std::string& name) {
  // Both "saves" and "saves/" give saves/party.sav; an empty directory counts as the current one.
  if (directory == "." || directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace varnethil
