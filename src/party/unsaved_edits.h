#pragma once
// The party file's side of keeping unsaved edits on an ending signal: the
// directory and the file kept open since the load, the bytes as last saved,
// and the home directory to fall back on, opened once the party is loaded.

namespace varnethil {

class LoadedFile;
struct PartyImage;

class UnsavedEdits {
 public:
  // Arms the keeper for image, loaded as file; both outlive this object.
  // A home directory that cannot be opened only narrows where the edits may go.
  UnsavedEdits(const PartyImage& image, const LoadedFile& file);
  // Disarms, then closes the home directory.
  ~UnsavedEdits();
  UnsavedEdits(const UnsavedEdits&) = delete;
  UnsavedEdits& operator=(const UnsavedEdits&) = delete;

 private:
  int home_fd_ = -1;
};

}  // namespace varnethil
