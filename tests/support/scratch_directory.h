#pragma once
// A fresh temporary directory as the current directory for one test, removed
// afterwards, and small helpers to put files in it and read them back.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "party/file_ops.h"
#include "party/party_image.h"

namespace varnethil::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes image_bytes(const PartyImage& image) { return Bytes(image.data(), image.data() + kPartyFileSize); }

class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  const std::string& path() const { return path_; }

  static void write_file(const std::string& name, const Bytes& bytes);
  static Bytes read_file(const std::string& name);
  // The names in a directory, "." and ".." left out.
  static std::set<std::string> names_in(const std::string& directory = ".");

 private:
  std::string previous_;
  std::string path_;
};

// Real file calls with faults on demand: a chosen step fails with a chosen
// error, and reads and writes can be made to trickle (an interruption before
// every call that moves a single byte).
class FaultyFileOps : public PosixFileOps {
 public:
  enum class Step { kNone, kOpenForRead, kRead, kCreate, kWrite, kFsync, kClose, kRename };
  Step fail_at = Step::kNone;
  int error = EIO;
  bool trickle = false;

  int open(const char* path, int flags, mode_t mode) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t write(int fd, const void* buffer, std::size_t size) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const char* from, const char* to) override;

 private:
  bool interrupt_next();
  int fail();
  bool interrupted_ = false;
};

}  // namespace varnethil::testing
