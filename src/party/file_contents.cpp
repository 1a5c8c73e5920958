#include "party/file_contents.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "party/file_ops.h"
#include "party/party_image.h"

namespace varnethil {

namespace {
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

// The errors of an open that say what the entry is: one this process may
// not open, or one no longer the regular file just looked at (gone, a link,
// a FIFO without a writer or a socket, a lease held).
bool unopenable(int error) {
  return error == EACCES || error == EPERM || error == ENOENT || error == ELOOP || error == ENXIO ||
         error == EWOULDBLOCK || error == ENODEV;
}
}  // namespace

void Digest64::add(const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    value_ ^= bytes[i];
    value_ *= kPrime;
  }
}

void Digest64::add_zeros(std::uint64_t count) {
  // A zero byte leaves the xor as it was: each one only multiplies by the
  // prime, so a run of them multiplies by its power.
  std::uint64_t power = kPrime;
  for (; count != 0; count >>= 1) {
    if (count & 1) value_ *= power;
    power *= power;
  }
}

bool read_file_bytes(FileOps& files, int fd, FileBytes& bytes) {
  bytes = FileBytes{};
  Digest64 digest;
  std::vector<std::uint8_t> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = files.pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(bytes.size));
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    std::size_t used = 0;
    const std::size_t count = static_cast<std::size_t>(got);
    if (bytes.head.size() < kPartyFileSize) {
      used = std::min(count, kPartyFileSize - bytes.head.size());
      bytes.head.insert(bytes.head.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(used));
    }
    digest.add(buffer.data() + used, count - used);
    bytes.size += count;
  }
  bytes.tail_digest = digest.value();
  return true;
}

bool EntryState::same_as(const EntryState& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case EntryKind::kMissing: return true;
    case EntryKind::kLink: return device == other.device && inode == other.inode && link_text == other.link_text;
    case EntryKind::kRegular: return device == other.device && inode == other.inode && bytes == other.bytes;
    case EntryKind::kUnreadable:
    case EntryKind::kOther: return device == other.device && inode == other.inode;
  }
  return false;
}

bool look_at_entry(FileOps& files, int directory_fd, const std::string& name, EntryState& state, UniqueFd& fd) {
  state = EntryState{};
  fd.reset();
  struct stat info {};
  if (files.fstatat_entry(directory_fd, name.c_str(), &info) != 0) {
    if (errno != ENOENT) return false;
    state.kind = EntryKind::kMissing;
    return true;
  }
  state.device = info.st_dev;
  state.inode = info.st_ino;
  state.links = info.st_nlink;
  if (S_ISLNK(info.st_mode)) {
    char text[PATH_MAX];
    const ssize_t length = files.readlinkat(directory_fd, name.c_str(), text, sizeof text);
    if (length < 0) return false;
    state.kind = EntryKind::kLink;
    state.link_text.assign(text, static_cast<std::size_t>(length));
    return true;
  }
  if (!S_ISREG(info.st_mode)) {
    state.kind = EntryKind::kOther;
    return true;
  }
  const int opened =
      files.openat(directory_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (opened < 0) {
    // Not this process's to open, or swapped for something else between the
    // look and the open (seen as it is now on the next look). Any other
    // error, such as EIO, is one of reading, not a change.
    if (!unopenable(errno)) return false;
    state.kind = EntryKind::kUnreadable;
    return true;
  }
  fd.reset(opened);
  struct stat now {};
  if (files.fstat(opened, &now) != 0) return false;
  state.device = now.st_dev;
  state.inode = now.st_ino;
  state.links = now.st_nlink;
  if (!S_ISREG(now.st_mode)) {
    state.kind = EntryKind::kOther;
    return true;
  }
  if (!read_file_bytes(files, opened, state.bytes)) return false;
  state.kind = EntryKind::kRegular;
  return true;
}

}  // namespace varnethil
