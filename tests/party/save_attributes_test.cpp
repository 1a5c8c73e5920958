// The new file has all the old one had: its extended attributes and access
// list, checked from outside with getfacl and getfattr, and no more than it
// had (an access list inherited from the directory's default goes).
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "party/party_file.h"
#include "support/command_output.h"
#include "support/save_fixture.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::expect_saved;
using testing::image_bytes;
using testing::SaveFixture;
using testing::TestApp;

using testing::output_of;

class SaveAttributes : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    ASSERT_EQ(std::system("command -v getfacl setfacl getfattr >/dev/null"), 0)
        << "getfacl, setfacl and getfattr are needed (acl and attr in scripts/packages.txt)";
    write_file("party.sav", make_party_file({}));
  }
  // The access list, every attribute and the mode, as the tools show them.
  static std::string everything_about(const char* name) {
    struct stat info {};
    ::stat(name, &info);
    return output_of(std::string("getfacl -p ") + name + " 2>&1") +
           output_of(std::string("getfattr -d -m - -e hex ") + name + " 2>&1") + "mode " +
           std::to_string(info.st_mode & 07777);
  }
  // Loads, edits, saves; the description before and after.
  void save_and_compare(bool named = false) {
    const std::string before = everything_about("party.sav");
    TestApp t;
    expect_saved(save_with_faults(t.screen, t.party, [&](testing::FaultyFileOps& files) {
      if (named) files.unnamed_refusal = EOPNOTSUPP;
    }));
    EXPECT_EQ(everything_about("party.sav"), before);
    EXPECT_EQ(read_file("party.sav"), image_bytes(t.party.image));
    EXPECT_EQ(names_in(), std::set<std::string>{"party.sav"});
  }
};

TEST_F(SaveAttributes, AnAccessListAndUserAttributesStayAsTheyWere) {
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named temporary" : "unnamed");
    write_file("party.sav", make_party_file({}));
    ASSERT_EQ(::chmod("party.sav", 0640), 0);
    // The mask grants the group less than a named user has.
    ASSERT_EQ(std::system("setfacl -m u:nobody:rw,g::r,m::r party.sav"), 0);
    const std::string binary("\x00\x01\xff value", 9);
    ASSERT_EQ(::setxattr("party.sav", "user.note", binary.data(), binary.size(), 0), 0) << std::strerror(errno);
    const std::string big(3000, 'b');
    ASSERT_EQ(::setxattr("party.sav", "user.big", big.data(), big.size(), 0), 0) << std::strerror(errno);
    ASSERT_EQ(::setxattr("party.sav", "user.empty", "", 0, 0), 0) << std::strerror(errno);
    save_and_compare(named);
    char value[16] = {};
    EXPECT_EQ(::getxattr("party.sav", "user.note", value, sizeof value), 9);
    EXPECT_EQ(std::string(value, 9), binary);
  }
}

// A directory whose default access list a new file inherits: the old file
// had none, so the saved one has none, and its mode is unchanged.
TEST_F(SaveAttributes, NoAccessListComesFromTheDirectorysDefault) {
  ASSERT_EQ(::chmod("party.sav", 0600), 0);
  ASSERT_EQ(std::system("setfacl -d -m u:nobody:rwx,g::rwx,o::rwx ."), 0);
  EXPECT_EQ(output_of("getfattr -m - -d party.sav 2>&1").find("posix_acl_access"), std::string::npos);
  save_and_compare();
  save_and_compare(true);
}

// The old file's set-id bits and a mode wider than the new file's start.
TEST_F(SaveAttributes, AWideAndSpecialModeIsGivenLast) {
  for (const mode_t mode : {0644, 02755, 0666}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(::chmod("party.sav", mode), 0);
    save_and_compare();
  }
}

}  // namespace
}  // namespace varnethil
