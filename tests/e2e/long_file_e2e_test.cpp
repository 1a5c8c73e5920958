// A long party file as the built program meets it: a 4 GiB file of holes
// saved by --set takes no more room than before, and a touch of a long
// file is a change where the file system stamps changes to the nanosecond
// (tmpfs) but not where it does not (FAT through FUSE), whose tail is
// compared by its bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "e2e/program_run.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

bool tool_present(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0;
}

constexpr off_t kGiB = 1LL << 30;

// The generated party, 64 KiB of data at 2 GiB, and holes to 4 GiB.
void make_sparse_party(const fs::path& path) {
  const Bytes head = make_party_file({});
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const Bytes middle(64 * 1024, 0x5A);
  ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::pwrite(fd, middle.data(), middle.size(), 2 * kGiB), static_cast<ssize_t>(middle.size()));
  ASSERT_EQ(::ftruncate(fd, 4 * kGiB), 0);
  ::close(fd);
}

TEST(LongFileSet, A4GiBFileOfHolesKeepsThemThroughASave) {
  const fs::path dir = fs::temp_directory_path() / ("varnethil_sparse_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Remove {
    fs::path dir;
    ~Remove() { fs::remove_all(dir); }
  } remove{dir};
  ASSERT_NO_FATAL_FAILURE(make_sparse_party(dir / "party.sav"));
  struct stat before {};
  ASSERT_EQ(::stat((dir / "party.sav").c_str(), &before), 0);

  const ProgramRun run = run_program(dir, {"--any-size", "-s", "supplies.food=42", "party.sav"}, Input::kNoTerminal);
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat after {};
  ASSERT_EQ(::stat((dir / "party.sav").c_str(), &after), 0);
  EXPECT_EQ(after.st_size, 4 * kGiB);
  EXPECT_LE(after.st_blocks, before.st_blocks)
      << "allocated before " << before.st_blocks * 512 << " bytes, after " << after.st_blocks * 512;
  const int fd = ::open((dir / "party.sav").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  Bytes middle(64 * 1024 + 2);
  EXPECT_EQ(::pread(fd, middle.data(), middle.size(), 2 * kGiB - 1), static_cast<ssize_t>(middle.size()));
  ::close(fd);
  Bytes expected(64 * 1024 + 2, 0x5A);
  expected.front() = expected.back() = 0;
  EXPECT_EQ(middle, expected);
  const ProgramRun printed = run_program(dir, {"-p", "party.sav"}, Input::kNoTerminal);
  EXPECT_NE(printed.out.find("\nsupplies.food=42\n"), std::string::npos) << printed.out;
}

enum class Mount { kTmpfs, kFat };

class TouchedLongFile : public EditingCase, public ::testing::WithParamInterface<Mount> {
 protected:
  void TearDown() override {
    const std::string point = (session.dir() / "mnt").string();
    if (mounted) std::system(((GetParam() == Mount::kFat ? "fusermount -u -z " : "umount -l ") + point).c_str());
  }
  bool mounted = false;
};

// Loaded, edited, then touched: on tmpfs the save asks whether to overwrite
// a file that changed; on FAT through FUSE the tail's bytes are compared,
// and the touch changed none, so the save goes ahead. Either way the tail
// comes through the save.
TEST_P(TouchedLongFile, IsAChangeOnlyWhereTheFileSystemStampsIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
  const fs::path dir = session.dir();
  const fs::path point = dir / "mnt";
  fs::create_directory(point);
  if (GetParam() == Mount::kTmpfs) {
    ASSERT_EQ(std::system(("mount -t tmpfs -o size=4m tmpfs " + point.string()).c_str()), 0);
  } else {
    ASSERT_TRUE(tool_present("fusefat") && tool_present("mkfs.fat") && tool_present("fusermount"))
        << "fusefat and dosfstools are needed (scripts/packages.txt)";
    ASSERT_EQ(std::system(("mkfs.fat -C " + (dir / "fat.img").string() + " 1024 >/dev/null").c_str()), 0);
    ASSERT_EQ(std::system(
                  ("fusefat -o rw+ " + (dir / "fat.img").string() + " " + point.string() + " >/dev/null 2>&1").c_str()),
              0);
  }
  mounted = true;
  PartyOptions options;
  options.file_length = 20000;
  fixture_file = make_party_file(options);
  {
    const int fd = ::open((point / "party.sav").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, fixture_file.data(), fixture_file.size()), static_cast<ssize_t>(fixture_file.size()));
    ::close(fd);
  }
  session.set_program_arguments({"mnt"});
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_EQ(::utimensat(AT_FDCWD, (point / "party.sav").c_str(), nullptr, 0), 0);
  ASSERT_TRUE(quit_to_question());
  if (GetParam() == Mount::kTmpfs) {
    ASSERT_TRUE(press(
        {"Enter"}, [&] { return overwrite_question_shown(); }, "the overwrite question"));
    ASSERT_TRUE(type_into_field("y", 14, 21));
  }
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return session.wait_for_exit(0s).has_value(); }, "the end"));
  ASSERT_TRUE(exited_with(0));
  EXPECT_EQ(session.file_text("stderr.txt"), "");
  PartyImage edited = make_party_image(options);
  edited.food.set(42);
  Bytes expected = fixture_file;
  std::copy(edited.data(), edited.data() + kPartyFileSize, expected.begin());
  EXPECT_TRUE(same_bytes(read_file_bytes(point / "party.sav"), expected));
}

INSTANTIATE_TEST_SUITE_P(On, TouchedLongFile, ::testing::Values(Mount::kTmpfs, Mount::kFat),
                         [](const auto& info) { return info.param == Mount::kTmpfs ? "Tmpfs" : "FuseFat"; });

}  // namespace
}  // namespace varnethil::e2e
