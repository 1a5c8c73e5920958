// The copy of a range with its holes kept: the bytes come across whole, a
// hole stays a hole (no more blocks allocated than the source has), what
// the watcher is told covers the range piece by piece, and every failing
// call fails the copy with its error.
#include "platform/hole_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "support/scratch_directory.h"

namespace varnethil {
namespace {

using testing::Bytes;

constexpr off_t kStart = 502;
constexpr off_t kKiB = 1024;
constexpr off_t kMiB = 1024 * kKiB;

struct Piece {
  off_t offset;
  off_t length;
};

// A file of `size` bytes with data only in the pieces given, each byte
// telling its offset; holes elsewhere.
void make_file(const char* name, off_t size, const std::vector<Piece>& pieces) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  for (const Piece& piece : pieces) {
    Bytes bytes(static_cast<std::size_t>(piece.length));
    for (off_t i = 0; i < piece.length; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((piece.offset + i) % 251 + 1);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), piece.offset), static_cast<ssize_t>(bytes.size()));
  }
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

long long blocks_of(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 ? static_cast<long long>(info.st_blocks) : -1;
}

// Every piece it is told of, in order.
struct Record final : CopyWatcher {
  struct Told {
    std::uint64_t offset;
    std::uint64_t size;
    bool hole;
    Bytes data;
  };
  std::vector<Told> told;
  void copied(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override {
    told.push_back({offset, size, data == nullptr, data ? Bytes(data, data + size) : Bytes{}});
  }
};

// The real calls, with one of them made to fail, or interrupted once.
struct FaultyCalls final : CopyCalls {
  enum class Call { kNone, kRead, kWrite, kSeekEnd, kSeekData, kTruncate };
  Call fail = Call::kNone;
  int error = EIO;
  bool interrupt_each_once = false;
  bool write_nothing = false;
  std::function<void()> before_first_read;
  SystemCopyCalls real;

  bool interrupted(Call call) {
    if (!interrupt_each_once || (interrupted_mask & (1u << static_cast<unsigned>(call)))) return false;
    interrupted_mask |= 1u << static_cast<unsigned>(call);
    errno = EINTR;
    return true;
  }
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override {
    if (before_first_read) std::exchange(before_first_read, nullptr)();
    if (fail == Call::kRead) return errno = error, -1;
    if (interrupted(Call::kRead)) return -1;
    return real.pread(fd, buffer, size, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t size, off_t offset) override {
    if (fail == Call::kWrite) return errno = error, -1;
    if (write_nothing) return 0;
    if (interrupted(Call::kWrite)) return -1;
    return real.pwrite(fd, buffer, size, offset);
  }
  off_t lseek(int fd, off_t offset, int whence) override {
    if (fail == Call::kSeekEnd && whence == SEEK_END) return errno = error, -1;
    if (fail == Call::kSeekData && (whence == SEEK_DATA || whence == SEEK_HOLE)) return errno = error, -1;
    return real.lseek(fd, offset, whence);
  }
  int ftruncate(int fd, off_t length) override {
    if (fail == Call::kTruncate) return errno = error, -1;
    if (interrupted(Call::kTruncate)) return -1;
    return real.ftruncate(fd, length);
  }

 private:
  unsigned interrupted_mask = 0;
};

class HoleCopy : public testing::ScratchDirectoryTest {
 protected:
  // Copies source's range from kStart to `end` into a new file that holds
  // source's first kStart bytes already, as the save's does.
  off_t copy(CopyCalls& calls, off_t end, CopyWatcher* watcher = nullptr) {
    const int from = ::open("source", O_RDONLY);
    const int to = ::open("copy", O_RDWR | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(from, 0);
    EXPECT_GE(to, 0);
    Bytes head(kStart);
    EXPECT_EQ(::pread(from, head.data(), head.size(), 0), kStart);
    EXPECT_EQ(::pwrite(to, head.data(), head.size(), 0), kStart);
    std::uint8_t buffer[64 * 1024];
    const off_t reached = copy_keeping_holes(calls, from, to, kStart, end, buffer, sizeof buffer, watcher);
    const int saved_errno = errno;
    ::close(from);
    ::close(to);
    errno = saved_errno;
    return reached;
  }
};

TEST_F(HoleCopy, BytesComeAcrossAndHolesStayHoles) {
  struct Case {
    const char* what;
    off_t size;
    std::vector<Piece> pieces;
  };
  const Case cases[] = {
      {"no hole", 200 * kKiB + 3, {{0, 200 * kKiB + 3}}},
      {"a hole in the middle", 3 * kMiB + 64 * kKiB, {{0, 64 * kKiB}, {3 * kMiB, 64 * kKiB}}},
      {"a hole at the end", 4 * kMiB, {{0, 64 * kKiB}}},
      {"a hole right after the head", 2 * kMiB + 100, {{0, kStart}, {2 * kMiB, 100}}},
      {"nothing but holes past the head", 8 * kMiB, {{0, kStart}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_file("source", c.size, c.pieces);
    SystemCopyCalls calls;
    Record record;
    ASSERT_EQ(copy(calls, c.size, &record), c.size) << std::strerror(errno);
    EXPECT_EQ(read_file("copy"), read_file("source"));
    EXPECT_LE(blocks_of("copy"), blocks_of("source"));
    // What the watcher heard covers the range in order, each data piece
    // with the source's bytes at its offset.
    const Bytes source = read_file("source");
    std::uint64_t next = kStart;
    for (const Record::Told& told : record.told) {
      ASSERT_EQ(told.offset, next);
      if (!told.hole) {
        EXPECT_TRUE(std::equal(told.data.begin(), told.data.end(), source.begin() + static_cast<long>(told.offset)));
      }
      next += told.size;
    }
    EXPECT_EQ(next, static_cast<std::uint64_t>(c.size));
  }
}

// Asked for more than the file has, or for a file cut short once the copy
// began, the copy ends where the file does.
TEST_F(HoleCopy, EndsWhereTheSourceEnds) {
  make_file("source", 100 * kKiB, {{0, 100 * kKiB}});
  SystemCopyCalls calls;
  EXPECT_EQ(copy(calls, 10 * kMiB), 100 * kKiB);
  EXPECT_EQ(read_file("copy"), read_file("source"));

  FaultyCalls cut;
  cut.before_first_read = [] { ASSERT_EQ(::truncate("source", kStart + 40), 0); };
  EXPECT_EQ(copy(cut, 100 * kKiB), kStart + 40);
  EXPECT_EQ(read_file("copy"), read_file("source"));
}

// A file system that cannot tell where its data is has data throughout:
// the bytes still come across.
TEST_F(HoleCopy, WithoutSeekDataEverythingIsCopied) {
  make_file("source", 2 * kMiB, {{0, 64 * kKiB}, {kMiB, 100}});
  for (const int error : {EINVAL, EOPNOTSUPP}) {
    FaultyCalls calls;
    calls.fail = FaultyCalls::Call::kSeekData;
    calls.error = error;
    EXPECT_EQ(copy(calls, 2 * kMiB), 2 * kMiB);
    EXPECT_EQ(read_file("copy"), read_file("source"));
  }
}

TEST_F(HoleCopy, EachFailingCallFailsTheCopyWithItsError) {
  using Call = FaultyCalls::Call;
  struct Case {
    const char* what;
    Call fail;
    int error;
    bool write_nothing = false;
  };
  const Case cases[] = {
      {"read", Call::kRead, EIO},
      {"write", Call::kWrite, ENOSPC},
      {"a write that writes nothing", Call::kNone, ENOSPC, true},
      {"the size", Call::kSeekEnd, EBADF},
      {"the length set", Call::kTruncate, EFBIG},
  };
  make_file("source", 3 * kMiB, {{0, 64 * kKiB}, {2 * kMiB, 64 * kKiB}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FaultyCalls calls;
    calls.fail = c.fail;
    calls.error = c.error;
    calls.write_nothing = c.write_nothing;
    errno = 0;
    EXPECT_EQ(copy(calls, 3 * kMiB), -1);
    EXPECT_EQ(errno, c.error);
  }
}

// Data up to the end needs no length set, which some file systems (FAT
// through FUSE) refuse.
TEST_F(HoleCopy, TheLengthIsSetOnlyForAHoleAtTheEnd) {
  make_file("source", 100 * kKiB, {{0, 100 * kKiB}});
  FaultyCalls calls;
  calls.fail = FaultyCalls::Call::kTruncate;
  calls.error = EPERM;
  EXPECT_EQ(copy(calls, 100 * kKiB), 100 * kKiB) << std::strerror(errno);
  EXPECT_EQ(read_file("copy"), read_file("source"));
}

TEST_F(HoleCopy, InterruptedCallsAreMadeAgain) {
  make_file("source", 3 * kMiB, {{0, 64 * kKiB}, {2 * kMiB, 64 * kKiB}});
  FaultyCalls calls;
  calls.interrupt_each_once = true;
  EXPECT_EQ(copy(calls, 3 * kMiB), 3 * kMiB);
  EXPECT_EQ(read_file("copy"), read_file("source"));
}

}  // namespace
}  // namespace varnethil
