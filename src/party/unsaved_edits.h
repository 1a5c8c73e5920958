#pragma once
// The party file's side of keeping unsaved edits on an ending signal: its
// directory and the file itself, opened once it is loaded and open until the
// program ends, and the home directory to fall back on.

#include <string>

namespace varnethil {

struct Party;

class UnsavedEdits {
 public:
  // Arms the keeper for party, loaded from file_name (the path as opened).
  // A descriptor that cannot be opened only narrows where the edits may go.
  UnsavedEdits(const Party& party, const std::string& file_name);
  // Disarms, then closes the descriptors.
  ~UnsavedEdits();
  UnsavedEdits(const UnsavedEdits&) = delete;
  UnsavedEdits& operator=(const UnsavedEdits&) = delete;

 private:
  int directory_fd_ = -1;
  int file_fd_ = -1;
  int home_fd_ = -1;
};

}  // namespace varnethil
