#pragma once
// What the program says of the party file: the line on stderr that names a
// file and what befell it, "varnethil: PATH: PROBLEM", the path quoted for
// the locale's terminal; what a save that landed leaves to say; and the
// words for a file of another size than a saved party's.
//
// Such a file is easy to open by mistake through a PATH operand, and a save
// would overwrite the first 502 bytes of something that never was a party.
// The screens ask first and --set refuses, unless --any-size says the file
// is meant.

#include <cstdint>
#include <string>

#include "base/quoted_name.h"
#include "party/party_file.h"

namespace varnethil {

std::string file_message(const std::string& path, const std::string& problem);

// What a save that landed leaves to say: a doubt that it lasts a crash, and
// the other names of a file that had hard links. Empty when there is
// nothing to say.
std::string save_notes(const std::string& path, const SaveResult& saved);

// Whether the file as loaded is 502 bytes long.
bool party_sized(const LoadedFile& file);

// "NAME is N bytes long, not 502", the name quoted for charset.
std::string file_size_text(const std::string& path, std::uint64_t size, NameCharset charset);

// The line on stderr when such a file is left alone:
// "varnethil: NAME is N bytes long, not 502; not edited".
std::string not_edited_message(const LoadedFile& file);

}  // namespace varnethil
