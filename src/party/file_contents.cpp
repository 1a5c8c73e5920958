#include "party/file_contents.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>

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

// The file systems that stamp every change with a ctime to the nanosecond.
// Any other (FAT, FUSE, a network file system) is known by its digest.
constexpr std::uint32_t kStampingFileSystems[] = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, TMPFS_MAGIC};

bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
bool earlier(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The stamp of the file fstat described as `info`, where its file system
// stamps changes to the nanosecond (a ctime on a whole second says this one
// keeps less, as ext4's small inodes do). `now` is the change clock read
// before the fstat, when it could be read.
std::optional<TailStamp> stamp_of(FileOps& files, int fd, const struct stat& info,
                                  const std::optional<struct timespec>& now) {
  struct statfs file_system {};
  if (files.fstatfs(fd, &file_system) != 0) return std::nullopt;
  const auto type = static_cast<std::uint32_t>(file_system.f_type);
  if (std::find(std::begin(kStampingFileSystems), std::end(kStampingFileSystems), type) ==
      std::end(kStampingFileSystems))
    return std::nullopt;
  if (info.st_ctim.tv_nsec == 0) return std::nullopt;
  return TailStamp{.device = info.st_dev,
                   .inode = info.st_ino,
                   .size = static_cast<std::uint64_t>(info.st_size),
                   .mtime = info.st_mtim,
                   .ctime = info.st_ctim,
                   .settled = now && earlier(info.st_ctim, *now)};
}

// Up to the first 502 bytes of the file.
bool read_head(FileOps& files, int fd, std::vector<std::uint8_t>& head) {
  head.resize(kPartyFileSize);
  std::size_t done = 0;
  while (done < kPartyFileSize) {
    const ssize_t got = files.pread(fd, head.data() + done, kPartyFileSize - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  head.resize(done);
  return true;
}

// The tail's digest and the file's size, read from past the head to the
// end; holes are taken as the zeros they read as, without reading them.
bool digest_tail(FileOps& files, int fd, FileBytes& bytes) {
  TailDigest digest;
  std::vector<std::uint8_t> buffer(64 * 1024);
  const off_t end = copy_keeping_holes(files, fd, -1, static_cast<off_t>(kPartyFileSize),
                                       std::numeric_limits<off_t>::max(), buffer.data(), buffer.size(), &digest);
  if (end < 0) return false;
  bytes.size = static_cast<std::uint64_t>(end);
  bytes.tail_digest = digest.value();
  return true;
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

void TailDigest::copied(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  if (data != nullptr)
    digest_.add(data, static_cast<std::size_t>(size));
  else
    digest_.add_zeros(size);
  if (next_ != nullptr) next_->copied(offset, data, size);
}

bool same_stamp(const TailStamp& a, const TailStamp& b, CtimeCounts ctime) {
  const bool ctime_counts = ctime == CtimeCounts::kYes;
  return b.settled && (a.settled || !ctime_counts) && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         same_time(a.mtime, b.mtime) && (!ctime_counts || same_time(a.ctime, b.ctime));
}

bool same_bytes(const FileBytes& a, const FileBytes& b, CtimeCounts ctime) {
  if (a.head != b.head || a.size != b.size) return false;
  if (a.size <= kPartyFileSize) return true;
  if (a.stamp && b.stamp && same_stamp(*a.stamp, *b.stamp, ctime)) return true;
  return a.tail_digest && b.tail_digest && *a.tail_digest == *b.tail_digest;
}

namespace {

// The head, the size, and the stamp where there is one; false (errno set)
// on a read error. True of `tail` when the file runs past the head.
bool read_head_and_stamp(FileOps& files, int fd, FileBytes& bytes, bool& tail) {
  bytes = FileBytes{};
  tail = false;
  std::optional<struct timespec> now = timespec{};
  if (files.change_clock(&*now) != 0) now.reset();
  struct stat info {};
  if (files.fstat(fd, &info) != 0) return false;
  if (!read_head(files, fd, bytes.head)) return false;
  bytes.size = bytes.head.size();
  if (bytes.size < kPartyFileSize) return true;
  bytes.size = std::max<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), kPartyFileSize);
  tail = bytes.size > kPartyFileSize;
  if (tail) bytes.stamp = stamp_of(files, fd, info, now);
  return true;
}

}  // namespace

bool stamp_settled(const FileBytes& bytes) { return bytes.stamp && bytes.stamp->settled; }

bool read_file_bytes(FileOps& files, int fd, FileBytes& bytes, TailReading reading) {
  bool tail = false;
  if (!read_head_and_stamp(files, fd, bytes, tail)) return false;
  if (reading == TailReading::kNone) {
    bytes.stamp.reset();
    return true;
  }
  return !tail || stamp_settled(bytes) || digest_tail(files, fd, bytes);
}

bool EntryState::same_as(const EntryState& other, CtimeCounts ctime) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case EntryKind::kMissing: return true;
    case EntryKind::kLink: return device == other.device && inode == other.inode && link_text == other.link_text;
    case EntryKind::kRegular:
      return device == other.device && inode == other.inode && same_bytes(bytes, other.bytes, ctime);
    case EntryKind::kUnreadable:
    case EntryKind::kOther: return device == other.device && inode == other.inode;
  }
  return false;
}

bool look_at_entry(FileOps& files, int directory_fd, const std::string& name, EntryState& state, UniqueFd& fd,
                   std::initializer_list<const FileBytes*> compared_with, CtimeCounts ctime) {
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
  bool tail = false;
  if (!read_head_and_stamp(files, opened, state.bytes, tail)) return false;
  state.kind = EntryKind::kRegular;
  if (!tail) return true;
  // No digest where the stamps already tell. Else it is read where the
  // stamp cannot stand for the tail, or where what this is compared with
  // is known by its digest.
  bool told = false, wanted = !stamp_settled(state.bytes);
  for (const FileBytes* other : compared_with) {
    if (other == nullptr) continue;
    told = told || (state.bytes.stamp && other->stamp && same_stamp(*state.bytes.stamp, *other->stamp, ctime));
    wanted = wanted || other->tail_digest.has_value();
  }
  return told || !wanted || digest_tail(files, opened, state.bytes);
}

}  // namespace varnethil
