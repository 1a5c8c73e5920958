#pragma once
// What a name in the party file's directory holds, as the save compares it
// with what was read: its kind, its identity, and its bytes. The first 502
// are kept; the rest, the tail, is known by a stamp where the file system's
// times tell of every change (no byte of it read), else by a 64-bit digest
// (so a long file is never held whole).

#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "party/unique_fd.h"
#include "platform/hole_copy.h"

namespace varnethil {

class FileOps;

// FNV-1a over a stream of bytes.
class Digest64 {
 public:
  void add(const std::uint8_t* bytes, std::size_t size);
  // `count` zero bytes, as add() would take them, without touching them.
  void add_zeros(std::uint64_t count);
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Digests the pieces a copy tells of, holes as zeros, and passes each on to
// `next` (when not null).
class TailDigest final : public CopyWatcher {
 public:
  explicit TailDigest(CopyWatcher* next = nullptr) : next_(next) {}
  void copied(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;
  std::uint64_t value() const { return digest_.value(); }

 private:
  CopyWatcher* next_;
  Digest64 digest_;
};

// A file as its inode tells it, on a file system that stamps each change
// with a ctime to the nanosecond: no write, truncation or new inode leaves
// all of it as it was. It vouches for the bytes once settled: its ctime
// came before the tick of the clock changes are stamped with at the look,
// so no later change can carry the same ctime.
struct TailStamp {
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;
  struct timespec mtime {};
  struct timespec ctime {};
  bool settled = false;
};

// How much of a tail a read looks at.
enum class TailReading {
  kStampOrDigest,  // the stamp where it can be trusted, else the digest
  kNone,           // the head and the size only: enough to print, not to compare
};

// The bytes of a regular file: at most the first 502, the size, and what
// stands for the rest: a settled stamp, a digest, or (for a file read for
// no comparison) neither.
struct FileBytes {
  std::vector<std::uint8_t> head;
  std::uint64_t size = 0;
  std::optional<TailStamp> stamp;
  std::optional<std::uint64_t> tail_digest;
};

// Whether the stamps show the same file unchanged: both settled and alike.
// Right after the comparing process has itself renamed the file (which
// stamps its ctime), the ctime is left out, and only `b`, the stamp from
// before, need be settled.
enum class CtimeCounts { kYes, kNotAfterOwnRename };
bool same_stamp(const TailStamp& a, const TailStamp& b, CtimeCounts ctime = CtimeCounts::kYes);

// Whether a and b are the same bytes as far as they can tell: the same head
// and size, and a tail that has the same stamp or the same digest. Tails
// known in no common way differ.
bool same_bytes(const FileBytes& a, const FileBytes& b, CtimeCounts ctime = CtimeCounts::kYes);

// Reads fd into bytes, its tail as `reading` says; false (errno set) on a
// read error.
bool read_file_bytes(FileOps& files, int fd, FileBytes& bytes, TailReading reading);
// Whether bytes has a stamp that vouches for its tail.
bool stamp_settled(const FileBytes& bytes);

enum class EntryKind {
  kMissing,
  kLink,
  kRegular,
  kUnreadable,  // a regular file this process may not open
  kOther,       // a FIFO, device, socket or directory
};

struct EntryState {
  EntryKind kind = EntryKind::kMissing;
  dev_t device = 0;
  ino_t inode = 0;
  nlink_t links = 0;
  FileBytes bytes;        // kRegular
  std::string link_text;  // kLink
  // The same thing in the same state: the same kind, inode and contents.
  bool same_as(const EntryState& other, CtimeCounts ctime = CtimeCounts::kYes) const;
};

// The entry name in the directory, looked at without following a link. A
// regular file is opened (O_NOFOLLOW) and read, its tail by stamp where it
// can be; its descriptor goes to fd. The bytes it is to be compared with
// (`compared_with`, nulls skipped, the stamps as `ctime` says) decide
// whether its tail is digested too: not where a stamp matches, and where
// its own stamp is settled, only for bytes known by their digest. False
// with errno set when it cannot be looked at at all, or its open or read
// fails for any reason but that it may not be opened (kUnreadable).
bool look_at_entry(FileOps& files, int directory_fd, const std::string& name, EntryState& state, UniqueFd& fd,
                   std::initializer_list<const FileBytes*> compared_with = {}, CtimeCounts ctime = CtimeCounts::kYes);

}  // namespace varnethil
