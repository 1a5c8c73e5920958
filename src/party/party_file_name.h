#pragma once
// The name party.sav goes by. On a file system that tells case apart, a
// file that differs only in case (PARTY.SAV, Party.Sav) stands in for a
// missing party.sav and is saved back under its own name. The directory is
// the current one, or the one named on the command line.

#include <string>
#include <vector>

namespace varnethil {

class FileOps;

constexpr const char* kPartyFileName = "party.sav";

// True when name is party.sav up to ASCII case.
bool is_party_file_name(const std::string& name);

// The names in directory that differ from party.sav in case alone, in byte
// order, so the choice among several is always the same.
std::vector<std::string> party_file_case_variants(FileOps& files, const std::string& directory = ".");

// name inside directory: the name alone for ".", else joined with one slash.
std::string path_in_directory(const std::string& directory, const std::string& name);

}  // namespace varnethil
