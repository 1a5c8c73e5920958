#pragma once
// The party file as the load found it, kept until the program ends: the
// directory and the final name the save works through (so no link or
// renamed directory met later can redirect it), the descriptor the bytes
// were read from (the tail of a long file is copied from it), and the
// bytes as read and as last saved.

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "party/file_contents.h"
#include "party/party_image.h"
#include "party/unique_fd.h"

namespace varnethil {

class LoadedFile {
 public:
  LoadedFile() = default;
  LoadedFile(UniqueFd directory, UniqueFd file, std::string path, std::string directory_path, std::string name,
             const FileBytes& bytes)
      : directory_(std::move(directory)),
        file_(std::move(file)),
        path_(std::move(path)),
        directory_path_(std::move(directory_path)),
        name_(std::move(name)),
        as_loaded_(padded_image(bytes)),
        last_saved_(as_loaded_),
        contents_(bytes) {}

  // The directory that holds the file, opened O_DIRECTORY.
  int directory_fd() const { return directory_.get(); }
  // The file the bytes were read from.
  int file_fd() const { return file_.get(); }
  // The path as given or found (for messages), the directory as opened, and
  // the final name in it.
  const std::string& path() const { return path_; }
  const std::string& directory_path() const { return directory_path_; }
  const std::string& final_name() const { return name_; }
  // The 502 bytes of the image as loaded (a short file padded with zeros).
  const PartyImage& bytes_as_loaded() const { return as_loaded_; }
  // The image as read or last saved: an image that differs has unsaved
  // changes.
  const PartyImage& last_saved() const { return last_saved_; }
  bool unsaved_changes(const PartyImage& image) const;
  // The bytes past 502 at load (0 for a file of 502 bytes or fewer).
  std::uint64_t tail_size() const { return contents_.size > kPartyFileSize ? contents_.size - kPartyFileSize : 0; }
  // What the file under the final name held at load, or after the last save.
  const FileBytes& contents() const { return contents_; }

  // The file under the final name, found to hold contents(), has this
  // settled stamp: it stands for the tail from now on, as if the file had
  // been loaded afresh.
  void tail_stamped(const TailStamp& stamp) {
    contents_.stamp = stamp;
    contents_.tail_digest.reset();
  }
  // After a save: the file now holds these.
  void saved(const PartyImage& image, const FileBytes& contents) {
    last_saved_ = image;
    contents_ = contents;
  }

 private:
  static PartyImage padded_image(const FileBytes& bytes);

  UniqueFd directory_;
  UniqueFd file_;
  std::string path_;
  std::string directory_path_;
  std::string name_;
  PartyImage as_loaded_{};
  PartyImage last_saved_{};
  FileBytes contents_;
};

}  // namespace varnethil
