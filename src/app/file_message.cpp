/*
 * Words what is said about a party file on stderr. Lines start with the program's name and end in
 * a newline, so a caller can join them; file_size_text alone gives a bare phrase, in the caller's
 * charset, which not_edited_message wraps.
 */
#include "app/file_message.h"

#include "base/quoted_name.h"
#include "party/loaded_file.h"
#include "party/party_image.h"

namespace varnethil {

std::string file_message(const std::string& path, const std::string& problem) {
  return "varnethil: " + quoted_name(path, locale_name_charset()) + ": " + problem + "\n";
}

std::string save_notes(const std::string& path, const SaveResult& saved) {
  std::string notes;
  if (!saved.doubt.empty()) notes += file_message(path, saved.doubt);
  // A count of 1 is just the name that was replaced, so only 2 or more means other names exist.
  if (saved.replaced_links > 1)
    notes += "varnethil: " + quoted_name(path, locale_name_charset()) + " had " + std::to_string(saved.replaced_links) +
             " links; the other names still hold the old party\n";
  return notes;
}

bool party_sized(const LoadedFile& file) { return file.contents().size == kPartyFileSize; }

std::string file_size_text(const std::string& path, std::uint64_t size, NameCharset charset) {
  return quoted_name(path, charset) + " is " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " long, not " +
         std::to_string(kPartyFileSize);
}

std::string not_edited_message(const LoadedFile& file) {
  return "varnethil: " + file_size_text(file.path(), file.contents().size, locale_name_charset()) + "; not edited\n";
}

}  // namespace varnethil
