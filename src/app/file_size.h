#pragma once
// A party file of another size than a saved party's: easy to open by
// mistake through a PATH operand, and a save would overwrite the first 502
// bytes of something that never was a party. The screens ask first and
// --set refuses, unless --any-size says the file is meant.

#include <cstdint>
#include <string>

#include "base/quoted_name.h"

namespace varnethil {

class LoadedFile;

// Whether the file as loaded is 502 bytes long.
bool party_sized(const LoadedFile& file);

// "NAME is N bytes long, not 502", the name quoted for charset.
std::string file_size_text(const std::string& path, std::uint64_t size, NameCharset charset);

// The line on stderr when such a file is left alone:
// "varnethil: NAME is N bytes long, not 502; not edited".
std::string not_edited_message(const LoadedFile& file);

}  // namespace varnethil
