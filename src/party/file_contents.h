#pragma once
// What a name in the party file's directory holds, as the save compares it
// with what was read: its kind, its identity, and its bytes (the first 502
// kept, the rest summed up by a 64-bit digest so a long file is never held
// whole).

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "party/unique_fd.h"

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

// The bytes of a regular file: at most the first 502, the size, and the
// digest of everything past them.
struct FileBytes {
  std::vector<std::uint8_t> head;
  std::uint64_t size = 0;
  std::uint64_t tail_digest = Digest64{}.value();
  friend bool operator==(const FileBytes&, const FileBytes&) = default;
};

// Reads fd from its start to its end into bytes; false on a read error.
bool read_file_bytes(FileOps& files, int fd, FileBytes& bytes);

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
  bool same_as(const EntryState& other) const;
};

// The entry name in the directory, looked at without following a link. A
// regular file is opened (O_NOFOLLOW) and read; its descriptor goes to fd.
// False with errno set when it cannot be looked at at all, or its open or
// read fails for any reason but that it may not be opened (kUnreadable).
bool look_at_entry(FileOps& files, int directory_fd, const std::string& name, EntryState& state, UniqueFd& fd);

}  // namespace varnethil
