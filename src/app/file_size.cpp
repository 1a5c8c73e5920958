/*
 * Compares a loaded file's size with kPartyFileSize and words a mismatch, as a phrase or a whole
 * stderr line.
 */
#include "app/file_size.h"

#include "party/loaded_file.h"
#include "party/party_image.h"

namespace varnethil {

bool party_sized(const LoadedFile& file) { return file.contents().size == kPartyFileSize; }

std::string file_size_text(const std::string& path, std::uint64_t size, NameCharset charset) {
  // The singular is for 1 alone: an empty file "is 0 bytes long".
  return quoted_name(path, charset) + " is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " long, not " +
         std::to_string(kPartyFileSize);
}

std::string not_edited_message(const LoadedFile& file) {
  return "varnethil: " + file_size_text(file.path(), file.contents().size, locale_name_charset()) + "; not edited\n";
}

}  // namespace varnethil
