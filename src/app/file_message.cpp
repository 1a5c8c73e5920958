#include "app/file_message.h"

#include "base/quoted_name.h"

namespace varnethil {

std::string file_message(const std::string& path, const std::string& problem) {
  return "varnethil: " + quoted_name(path, locale_name_charset()) + ": " + problem + "\n";
}

std::string save_notes(const std::string& path, const SaveResult& saved) {
  std::string notes;
  if (!saved.doubt.empty()) notes += file_message(path, saved.doubt);
  if (saved.replaced_links > 1)
    notes += "varnethil: " + quoted_name(path, locale_name_charset()) + " had " + std::to_string(saved.replaced_links) +
             " links; the other names still hold the old party\n";
  return notes;
}

}  // namespace varnethil
