#include "party/kept_edits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "party/file_ops.h"
#include "party/loaded_file.h"
#include "party/replace_file.h"
#include "party/unique_fd.h"

namespace varnethil {
namespace {

bool later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// A kept file of the user's that holds a whole image.
bool worth_offering(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
         static_cast<std::uint64_t>(info.st_size) >= kPartyFileSize;
}

// The first 502 bytes of the kept file under name, when its name still
// leads to a file worth offering (and to the one expected, where one is).
std::optional<KeptEdits> read_kept(FileOps& files, int directory_fd, const std::string& name,
                                   const KeptEdits* expected) {
  // Not blocking on a FIFO put there meanwhile; never through a link.
  UniqueFd fd(files.openat(directory_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (files.fstat(fd.get(), &info) != 0 || !worth_offering(info)) return std::nullopt;
  if (expected != nullptr && (info.st_dev != expected->device || info.st_ino != expected->inode)) return std::nullopt;
  KeptEdits kept{.name = name, .modified = info.st_mtim, .device = info.st_dev, .inode = info.st_ino};
  std::size_t done = 0;
  while (done < kPartyFileSize) {
    const ssize_t got =
        files.pread(fd.get(), kept.image.data() + done, kPartyFileSize - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    done += static_cast<std::size_t>(got);
  }
  return kept;
}

// Which of the kept names, the first of them `first`, name is: its index,
// or -1 when it is none of them.
int kept_edits_index(std::string_view first, std::string_view name) {
  if (!name.starts_with(first)) return -1;
  name.remove_prefix(first.size());
  if (name.empty()) return 0;
  // ".1" to ".99", as the keeper writes them: no sign, no leading zero.
  if (name.size() < 2 || name.size() > 3 || name[0] != '.' || name[1] == '0') return -1;
  int index = 0;
  for (const char digit : name.substr(1)) {
    if (digit < '0' || digit > '9') return -1;
    index = index * 10 + (digit - '0');
  }
  return index < kKeptEditsNames ? index : -1;
}

}  // namespace

std::string kept_edits_name(const std::string& name, int index) {
  constexpr std::string_view kEnd = ".save";
  constexpr std::string_view kLongestNumber = ".99";
  std::string kept = name_cut_to_fit(name, kEnd.size() + kLongestNumber.size()) + std::string(kEnd);
  if (index > 0) kept += "." + std::to_string(index);
  return kept;
}

std::optional<KeptEdits> find_kept_edits(FileOps& files, const LoadedFile& file) {
  struct stat party {};
  if (files.fstat(file.file_fd(), &party) != 0) return std::nullopt;
  // One listing of the directory rather than a look for each of the names:
  // nearly always none of them is there. A listing without even the party
  // file was refused (a directory that may be searched, not read): then each
  // name is looked for.
  std::vector<std::string> names = files.list_directory_at(file.directory_fd());
  if (names.empty())
    for (int index = 0; index < kKeptEditsNames; ++index) names.push_back(kept_edits_name(file.final_name(), index));
  const std::string first = kept_edits_name(file.final_name(), 0);
  std::optional<std::string> newest;
  int newest_index = -1;
  timespec newest_time{};
  for (const std::string& name : names) {
    const int index = kept_edits_index(first, name);
    if (index < 0) continue;
    struct stat info {};
    if (files.fstatat_entry(file.directory_fd(), name.c_str(), &info) != 0 || !worth_offering(info)) continue;
    // The later name wins a tie: the keeper takes the names in order.
    if (newest && (later(newest_time, info.st_mtim) || (!later(info.st_mtim, newest_time) && index < newest_index)))
      continue;
    newest = name;
    newest_index = index;
    newest_time = info.st_mtim;
  }
  if (!newest) return std::nullopt;
  // Offered only when newer than the party file: edits older than the file
  // were made to an older party.
  std::optional<KeptEdits> kept = read_kept(files, file.directory_fd(), *newest, nullptr);
  if (kept && !later(kept->modified, party.st_mtim)) return std::nullopt;
  return kept;
}

bool remove_kept_edits(FileOps& files, const LoadedFile& file, const KeptEdits& kept) {
  const std::optional<KeptEdits> now = read_kept(files, file.directory_fd(), kept.name, &kept);
  if (!now || std::memcmp(now->image.data(), kept.image.data(), kPartyFileSize) != 0) return false;
  return files.unlinkat(file.directory_fd(), kept.name.c_str()) == 0;
}

}  // namespace varnethil
