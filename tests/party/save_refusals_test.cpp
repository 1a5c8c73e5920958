// Directories and files whose inode flags forbid what a save does are
// refused before any name is made, so nothing is left behind.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "party/party_file.h"
#include "support/save_fixture.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::SaveFixture;
using testing::TestApp;

// Sets or clears an inode flag; false where the file system keeps none.
bool set_flag(const char* name, unsigned flag, bool on) {
  // Read-only is enough for both ioctls, and it is the only mode that opens a directory, or a file
  // still immutable when its flag is to be cleared.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // FS_IOC_SETFLAGS replaces the whole set, so the flags just read are written back with one bit
    // changed and the inode's other flags stay.
    flags = on ? flags | static_cast<int>(flag) : flags & ~static_cast<int>(flag);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

class SaveRefusal : public SaveFixture {};

TEST_F(SaveRefusal, AnAppendOnlyOrImmutableDirectoryOrFileIsRefusedWithNothingLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set inode flags";
  struct Case {
    const char* what;
    const char* flagged;
    unsigned flag;
    const char* reason;
  };
  const Case cases[] = {
      {"append-only directory", "saves", FS_APPEND_FL, "cannot create a file in saves: the directory is append-only"},
      {"immutable directory", "saves", FS_IMMUTABLE_FL, "cannot create a file in saves: the directory is immutable"},
      {"append-only file", "saves/party.sav", FS_APPEND_FL, "party.sav is append-only"},
      {"immutable file", "saves/party.sav", FS_IMMUTABLE_FL, "party.sav is immutable"},
  };
  ASSERT_EQ(::mkdir("saves", 0755), 0);
  const Bytes original = make_party_file({});
  write_file("saves/party.sav", original);
  // The file is written once, ahead of the loop, so each case also relies on the one before having
  // left it unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestApp t;
    t.app.party_path = "saves";
    // The load and the edit come before the flag is set, so that the save alone has to meet it.
    load_and_edit(t.app);
    ASSERT_TRUE(set_flag(c.flagged, c.flag, true)) << "cannot set the flag here: " << std::strerror(errno);
    const SaveResult result = save_party(t.app);
    // Cleared before the result is checked: a flag left on would carry over into the next case and
    // keep the file from being deleted afterwards.
    ASSERT_TRUE(set_flag(c.flagged, c.flag, false));
    EXPECT_EQ(result.outcome, SaveOutcome::kFailed);
    EXPECT_EQ(result.failure.reason, c.reason);
    EXPECT_EQ(read_file("saves/party.sav"), original);
    EXPECT_EQ(names_in("saves"), std::set<std::string>{"party.sav"});
  }
}

}  // namespace
}  // namespace varnethil
