/*
 * Quotes only the path for the locale's character set; the problem text goes in unchanged.
 */
#include "app/file_message.h"

#include "platform/quoted_name.h"

namespace varnethil {

std::string file_message(const std::string& path, const std::string& problem) {
  return "varnethil: " + quoted_name(path, locale_name_charset()) + ": " + problem + "\n";
}

}  // namespace varnethil
