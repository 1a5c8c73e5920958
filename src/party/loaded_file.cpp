/*
 * Tells whether an image differs from the one last saved, and widens a short file's head to a full
 * image ending in zeros.
 */
#include "party/loaded_file.h"

#include <cstring>

namespace varnethil {

bool LoadedFile::unsaved_changes(const PartyImage& image) const {
  return std::memcmp(image.data(), last_saved_.data(), kPartyFileSize) != 0;
}

PartyImage LoadedFile::padded_image(const FileBytes& bytes) {
  PartyImage image{};
  if (!bytes.head.empty()) std::memcpy(image.data(), bytes.head.data(), bytes.head.size());
  return image;
}

}  // namespace varnethil
