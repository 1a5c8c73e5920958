#include "party/unsaved_edits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "party/party_file_name.h"
#include "party/party_image.h"
#include "platform/quoted_name.h"
#include "platform/unsaved_keeper.h"

namespace varnethil {

UnsavedEdits::UnsavedEdits(const Party& party, const std::string& file_name) {
  const std::size_t slash = file_name.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : file_name.substr(0, slash));
  const std::string name = slash == std::string::npos ? file_name : file_name.substr(slash + 1);
  directory_fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  file_fd_ = ::open(file_name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);

  unsaved_keeper::Edits edits{.image = party.image.data(), .saved = party.saved.data(), .size = kPartyFileSize};
  struct stat info {};
  if (file_fd_ >= 0 && ::fstat(file_fd_, &info) == 0 && info.st_size > static_cast<off_t>(kPartyFileSize)) {
    edits.tail_fd = file_fd_;
    edits.tail_size = static_cast<std::uint64_t>(info.st_size) - kPartyFileSize;
  }
  const unsaved_keeper::Place beside{.directory_fd = directory_fd_, .prefix = path_in_directory(directory, "")};
  const unsaved_keeper::Place home = unsaved_keeper::open_home();
  home_fd_ = home.directory_fd;
  unsaved_keeper::arm(edits, beside, home, name, locale_name_charset());
}

UnsavedEdits::~UnsavedEdits() {
  unsaved_keeper::disarm();
  for (const int fd : {directory_fd_, file_fd_, home_fd_})
    if (fd >= 0) ::close(fd);
}

}  // namespace varnethil
