// The kept edits' names, shared by the keeper and the offer at start; which
// kept file beside the party is offered; and its removal once saved.
#include "party/kept_edits.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "party/party_file.h"
#include "support/scratch_directory.h"

namespace varnethil {
namespace {

using testing::Bytes;
namespace fs = std::filesystem;

// The suffix counts towards NAME_MAX, 255 on Linux, so a long party name loses bytes at its end to
// make room. Number 0 adds no number at all.
TEST(KeptEditsName, CutsALongNameSoThatEveryNumberFits) {
  EXPECT_EQ(kept_edits_name("party.sav", 0), "party.sav.save");
  EXPECT_EQ(kept_edits_name("party.sav", 1), "party.sav.save.1");
  EXPECT_EQ(kept_edits_name("party.sav", 99), "party.sav.save.99");
  const std::string long_name = std::string(248, 'n') + ".sav";  // 252 bytes
  // The longest suffix, ".save.99", takes 8 bytes, so 255 - 8 = 247 bytes of the name stay. Number
  // 0 is cut to the same length, although ".save" alone would allow 250, so the names for one
  // party share one stem.
  const std::string cut = long_name.substr(0, NAME_MAX - 8);
  EXPECT_EQ(kept_edits_name(long_name, 0), cut + ".save");
  EXPECT_EQ(kept_edits_name(long_name, 99), cut + ".save.99");
  EXPECT_EQ(kept_edits_name(long_name, 99).size(), static_cast<std::size_t>(NAME_MAX));
  // One byte short of the cut: unchanged.
  EXPECT_EQ(kept_edits_name(std::string(NAME_MAX - 8, 'm'), 7), std::string(NAME_MAX - 8, 'm') + ".save.7");
}

// Tests make kept files with keep(); found() then loads the party and looks for one, leaving the
// loaded file in a member for remove_kept_edits.
class KeptEditsFound : public testing::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    // Longer than an image by 40 bytes, and filled with 0x11 where keep() uses 0x22, so bytes of
    // the party cannot pass for those of a kept file.
    party = Bytes(kPartyFileSize + 40, 0x11);
    write_file("party.sav", party);
    set_time("party.sav", kPartyTime);
  }

  static constexpr time_t kPartyTime = 1'700'000'000;

  static void set_time(const std::string& name, time_t seconds, long nanoseconds = 0) {
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  }
  // A kept file of `size` bytes (its first byte `mark`), modified at `seconds`.
  static void keep(const std::string& name, time_t seconds, std::uint8_t mark, std::size_t size = kPartyFileSize) {
    Bytes bytes(size, 0x22);
    if (!bytes.empty()) bytes[0] = mark;
    write_file(name, bytes);
    set_time(name, seconds);
  }

  // Only the search goes through the argument; the party is loaded with the real calls, so a
  // double passed in cannot spoil the load.
  std::optional<KeptEdits> found(FileOps& looking = default_files()) {
    PartyImage image{};
    LoadResult loaded = load_party(files, "party.sav", image);
    EXPECT_FALSE(loaded.failure);
    file = std::move(loaded.file);
    return find_kept_edits(looking, file);
  }
  // A default argument cannot name the non-static member files, hence this static object, built at
  // the first call.
  static FileOps& default_files() {
    static PosixFileOps posix;
    return posix;
  }

  PosixFileOps files;
  LoadedFile file;
  Bytes party;
};

TEST_F(KeptEditsFound, OnlyANewerWholeFileOfTheUsersIsOffered) {
  struct Case {
    const char* what;
    std::function<void()> make;
    bool offered;
  };
  const Case cases[] = {
      {"newer", [] { keep("party.sav.save", kPartyTime + 60, 1); }, true},
      {"newer by a nanosecond",
       [] {
         keep("party.sav.save", kPartyTime, 1);
         // Same second as the party, one nanosecond later: comparing whole seconds would call the
         // two equal and lose the newer file.
         set_time("party.sav.save", kPartyTime, 1);
       },
       true},
      {"longer than an image", [] { keep("party.sav.save", kPartyTime + 60, 1, 9000); }, true},
      {"as old as the party", [] { keep("party.sav.save", kPartyTime, 1); }, false},
      {"older", [] { keep("party.sav.save", kPartyTime - 60, 1); }, false},
      {"one byte short", [] { keep("party.sav.save", kPartyTime + 60, 1, kPartyFileSize - 1); }, false},
      {"a link to a newer file",
       [] {
         // Both the target and the link, whose own time is that of its making, are newer than the
         // party, so it is not age that rules it out.
         keep("elsewhere", kPartyTime + 60, 1);
         ASSERT_EQ(::symlink("elsewhere", "party.sav.save"), 0);
       },
       false},
      {"a directory",
       [] {
         fs::create_directory("party.sav.save");
         set_time("party.sav.save", kPartyTime + 60);
       },
       false},
      {"a FIFO",
       [] {
         ASSERT_EQ(::mkfifo("party.sav.save", 0600), 0);
         set_time("party.sav.save", kPartyTime + 60);
       },
       false},
      {"a hidden temporary", [] { keep(".party.sav.12345.0.tmp", kPartyTime + 60, 1); }, false},
      {"another name", [] { keep("party.sav.saved", kPartyTime + 60, 1); }, false},
      // Names the keeper never writes.
      {"a number with a leading zero", [] { keep("party.sav.save.01", kPartyTime + 60, 1); }, false},
      {"a number past 99", [] { keep("party.sav.save.100", kPartyTime + 60, 1); }, false},
      {"a number and more", [] { keep("party.sav.save.1x", kPartyTime + 60, 1); }, false},
      {"a dot and no number", [] { keep("party.sav.save.", kPartyTime + 60, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leftovers such as elsewhere or a directory would spoil the next round. The party file stays,
    // with the time SetUp gave it.
    for (const std::string& name : names_in()) {
      if (name != "party.sav") fs::remove_all(name);
    }
    c.make();
    const std::optional<KeptEdits> kept = found();
    ASSERT_EQ(kept.has_value(), c.offered);
    if (kept) {
      EXPECT_EQ(kept->name, "party.sav.save");
      // The 9000-byte case too must give the file's first kPartyFileSize bytes: the mark in front
      // and filler up to the image's last byte.
      EXPECT_EQ(kept->image.data()[0], 1);
      EXPECT_EQ(kept->image.data()[kPartyFileSize - 1], 0x22);
    }
  }
}

TEST_F(KeptEditsFound, AnotherUsersFileIsNotOffered) {
  keep("party.sav.save", kPartyTime + 60, 1);
  ASSERT_EQ(::chown("party.sav.save", 65534, 65534), 0) << "giving a file away needs root";
  EXPECT_FALSE(found().has_value());
}

TEST_F(KeptEditsFound, TheNewestOfTheNamesIsOffered) {
  keep("party.sav.save", kPartyTime + 10, 1);
  keep("party.sav.save.1", kPartyTime + 30, 2);
  keep("party.sav.save.2", kPartyTime + 20, 3);
  // The highest number, but 5 seconds older than the party, so the number cannot win over the
  // time.
  keep("party.sav.save.99", kPartyTime - 5, 4);
  std::optional<KeptEdits> kept = found();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "party.sav.save.1");
  EXPECT_EQ(kept->image.data()[0], 2);
  // A tie goes to the later name, the one the keeper made last.
  set_time("party.sav.save.2", kPartyTime + 30);
  kept = found();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "party.sav.save.2");
}

TEST_F(KeptEditsFound, RemovedOnlyWhileItHoldsTheBytesTaken) {
  // 900 bytes is more than an image, so the removal is also tried on a kept file with bytes beyond
  // those taken.
  keep("party.sav.save", kPartyTime + 60, 1, 900);
  std::optional<KeptEdits> kept = found();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(remove_kept_edits(files, file, *kept));
  EXPECT_FALSE(fs::exists("party.sav.save"));

  // Changed in the image since it was taken: left.
  keep("party.sav.save", kPartyTime + 60, 1);
  kept = found();
  ASSERT_TRUE(kept);
  keep("party.sav.save", kPartyTime + 70, 9);
  EXPECT_FALSE(remove_kept_edits(files, file, *kept));
  EXPECT_TRUE(fs::exists("party.sav.save"));

  // Replaced by another file with the same bytes: not the one taken, left.
  keep("party.sav.save", kPartyTime + 60, 1);
  kept = found();
  ASSERT_TRUE(kept);
  // Moving the first file aside keeps its inode in use, so the new file cannot be given the same
  // number; name, bytes and modification time match, and the inode still tells them apart.
  fs::rename("party.sav.save", "moved");
  keep("party.sav.save", kPartyTime + 60, 1);
  EXPECT_FALSE(remove_kept_edits(files, file, *kept));
  EXPECT_TRUE(fs::exists("party.sav.save"));
}

// A directory that may be searched but not read lists nothing, not even
// the party file: each kept name is then looked for by itself.
TEST_F(KeptEditsFound, FoundByNameWhereTheDirectoryCannotBeListed) {
  struct Unlisted : PosixFileOps {
    std::vector<std::string> list_directory_at(int) override { return {}; }
  } unlisted;
  // Names 0 to 2 are absent, so a search by name that stopped at the first gap would miss this
  // one.
  keep("party.sav.save.3", kPartyTime + 60, 5);
  const std::optional<KeptEdits> kept = found(unlisted);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->name, "party.sav.save.3");
}

}  // namespace
}  // namespace varnethil
