// The save tried from outside, as other users, other writers and odd file
// systems meet it: a link swapped in by another user, a slot relinked,
// another writer's change asked about, a FAT image through FUSE, an access
// list and attributes, no /proc, an append-only directory, and names that
// would drive the terminal.
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <fcntl.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "support/command_output.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs f in a child process with nobody's ids; true when it returned true.
bool as_nobody(const std::function<bool()>& f) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    ::_exit(f() ? 0 : 2);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using varnethil::testing::output_of;

bool tool_present(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0;
}

class SaveOutside : public EditingCase {
 protected:
  fs::path dir() const { return session.dir(); }
  // The fixture with food 42, as change_food() leaves it.
  PartyImage edited() const {
    PartyImage image = fixture;
    image.food.set(42);
    return image;
  }
  // From the menu after an edit: "Quit & Save", Enter, up to the question
  // whether to overwrite.
  bool quit_to_overwrite_question() {
    return quit_to_question() && press(
                                     {"Enter"}, [&] { return overwrite_question_shown(); }, "the overwrite question");
  }
};

// Root edits a file that nobody owns in a sticky, world-writable directory;
// nobody swaps it for a link to a root-only file while the editor is open.
// The root-only file stays untouched, the question is asked, and "Y"
// replaces the link itself.
TEST_F(SaveOutside, AnotherUsersSwapIsAskedAboutAndNeverWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
  fs::create_directory(dir() / "shared");
  ASSERT_EQ(::chmod((dir() / "shared").c_str(), 01777), 0);
  write_party_file(dir() / "shared" / "party.sav", fixture);
  ASSERT_EQ(::chown((dir() / "shared" / "party.sav").c_str(), 65534, 65534), 0);
  PartyImage secret = fixture;
  secret.gold.set(7);
  write_party_file(dir() / "secret", secret);
  ASSERT_EQ(::chmod((dir() / "secret").c_str(), 0600), 0);
  session.set_program_arguments({"shared/party.sav"});
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  const fs::path shared = dir() / "shared" / "party.sav";
  const fs::path target = dir() / "secret";
  ASSERT_TRUE(
      as_nobody([&] { return ::unlink(shared.c_str()) == 0 && ::symlink(target.c_str(), shared.c_str()) == 0; }));

  ASSERT_TRUE(quit_to_overwrite_question());
  EXPECT_TRUE(same_bytes(read_file_bytes(target), bytes_of(secret)));
  ASSERT_TRUE(press(
      {"y"}, [&] { return session.row_text(14) == "Overwrite it? (Y/N):y"; }, "y typed"));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return session.wait_for_exit(0s).has_value(); }, "the end"));
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(read_file_bytes(target), bytes_of(secret)));
  struct stat info {};
  ASSERT_EQ(::lstat(shared.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself is replaced";
  EXPECT_TRUE(same_bytes(read_file_bytes(shared), bytes_of(edited())));
}

// current -> slot1 at load, relinked to slot2 before the save: slot1 gets
// the edits and slot2 is untouched.
TEST_F(SaveOutside, ASlotRelinkedMeanwhileKeepsTheSaveOnTheSlotRead) {
  write_party_file(dir() / "slot1", fixture);
  PartyImage other = fixture;
  other.gold.set(9);
  write_party_file(dir() / "slot2", other);
  fs::create_symlink("slot1", dir() / "current");
  session.set_program_arguments({"current"});
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  fs::remove(dir() / "current");
  fs::create_symlink("slot2", dir() / "current");
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "slot1"), bytes_of(edited())));
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "slot2"), bytes_of(other)));
  EXPECT_EQ(fs::read_symlink(dir() / "current"), "slot2");
}

struct ChangeCase {
  const char* name;
  void (*make)(const fs::path& file, const PartyImage& fixture);
  bool asks;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

const ChangeCase kChanges[] = {
    {"Rewrite",
     [](const fs::path& file, const PartyImage&) {
       std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
       stream.seekp(0x150);
       stream.put('\x66');
     },
     true},
    {"Replace",
     [](const fs::path& file, const PartyImage& fixture) {
       PartyImage other = fixture;
       other.gold.set(3);
       write_party_file(file.parent_path() / "other", other);
       fs::rename(file.parent_path() / "other", file);
     },
     true},
    {"Removal", [](const fs::path& file, const PartyImage&) { fs::remove(file); }, true},
    {"Touch", [](const fs::path& file, const PartyImage&) { ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0); }, false},
    {"SameBytesSavedBySomeoneElse",
     [](const fs::path& file, const PartyImage& fixture) {
       write_party_file(file.parent_path() / "other", fixture);
       fs::rename(file.parent_path() / "other", file);
     },
     false},
};

class OtherWriter : public SaveOutside, public ::testing::WithParamInterface<ChangeCase> {};

// A change by another writer is asked about: "N" goes back to the menu with
// nothing written, and "Y" then writes. A change that leaves the bytes as
// they were asks nothing.
TEST_P(OtherWriter, IsAskedAboutWhenTheBytesChanged) {
  const ChangeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  c.make(dir() / "party.sav", fixture);
  if (!c.asks) {
    ASSERT_TRUE(quit_and_save_with_enter());
    ASSERT_TRUE(exited_with(0));
    EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited())));
    return;
  }
  const bool existed = fs::exists(dir() / "party.sav");
  const Bytes changed = existed ? party_file_bytes() : Bytes{};
  ASSERT_TRUE(quit_to_overwrite_question());
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return menu_shown() && menu_highlight_on(0); }, "the menu after N"));
  EXPECT_EQ(fs::exists(dir() / "party.sav"), existed);
  if (existed) {
    EXPECT_TRUE(same_bytes(party_file_bytes(), changed));
  }
  ASSERT_TRUE(quit_to_overwrite_question());
  ASSERT_TRUE(press(
      {"Y"}, [&] { return session.row_text(14) == "Overwrite it? (Y/N):Y"; }, "Y typed"));
  ASSERT_TRUE(press(
      {"Enter"}, [&] { return session.wait_for_exit(0s).has_value(); }, "the end"));
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited())));
}

INSTANTIATE_TEST_SUITE_P(Changes, OtherWriter, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A second editor run meanwhile that saved nothing leaves nothing to ask.
TEST_F(SaveOutside, ASecondEditorThatSavedNothingAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  TmuxSession second;
  fs::copy_file(dir() / "party.sav", second.dir() / "party.sav");
  second.set_program_arguments({(dir() / "party.sav").string()});
  second.start_program();
  ASSERT_TRUE(second.wait_for_text("Hit ENTER to select"));
  // End, and Enter once it has surely been read (keys arriving together
  // would be dropped): the second editor ends unchanged.
  second.send_keys({"End"});
  ASSERT_TRUE(second.wait_for_key_read());
  second.send_keys({"Enter"});
  ASSERT_EQ(second.wait_for_exit(), 0);
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited())));
}

class FatImage : public SaveOutside, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    if (mounted) std::system(("fusermount -u " + (dir() / "fat").string() + " 2>/dev/null").c_str());
  }
  // An empty FAT image mounted on fat through FUSE, writable by all.
  void mount_fat() {
    ASSERT_TRUE(tool_present("fusefat") && tool_present("mkfs.fat") && tool_present("fusermount"))
        << "fusefat and dosfstools are needed (scripts/packages.txt)";
    ASSERT_EQ(::chmod(dir().c_str(), 0755), 0);
    ASSERT_EQ(std::system(("mkfs.fat -C " + (dir() / "fat.img").string() + " 1024 >/dev/null").c_str()), 0);
    fs::create_directory(dir() / "fat");
    ASSERT_EQ(std::system(("fusefat -o rw+,allow_other " + (dir() / "fat.img").string() + " " +
                           (dir() / "fat").string() + " >/dev/null 2>&1")
                              .c_str()),
              0);
    mounted = true;
  }
  // The fixture written as NAME on a fresh FAT image, then opened on the
  // image's directory, by root or by nobody as the case says, its food
  // changed and saved, with nothing said on stderr.
  void edit_and_save_on_fat(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(mount_fat());
    write_party_file(dir() / "fat" / name, fixture);
    if (GetParam()) session.set_program_launcher({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    session.set_program_arguments({"fat"});
    ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
    ASSERT_TRUE(change_food());
    ASSERT_TRUE(quit_and_save_with_enter()) << session.capture_text();
    ASSERT_TRUE(exited_with(0));
    EXPECT_EQ(session.file_text("stderr.txt"), "");
  }
  bool mounted = false;
};

// A FAT image through FUSE (fusefat): no exchange, no unnamed files, no
// owner change, yet the save lands, as root and as an ordinary user.
TEST_P(FatImage, EditAndSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
  ASSERT_NO_FATAL_FAILURE(edit_and_save_on_fat("party.sav"));
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "fat" / "party.sav"), bytes_of(edited())));
  EXPECT_EQ(names_in(dir() / "fat"), std::set<std::string>{"party.sav"});
}

// FAT ignores case: PARTY.SAV opens as party.sav too. The name the
// directory lists is the one the file is saved under, by the screens and
// by --set alike.
TEST_P(FatImage, AFileOfAnotherCaseKeepsItsName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
  ASSERT_NO_FATAL_FAILURE(edit_and_save_on_fat("PARTY.SAV"));
  EXPECT_EQ(names_in(dir() / "fat"), std::set<std::string>{"PARTY.SAV"});
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "fat" / "PARTY.SAV"), bytes_of(edited())));

  const std::string launcher = GetParam() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string set = output_of("cd " + dir().string() + " && " + launcher + VARNETHIL_PROGRAM +
                                    " -s supplies.food=7 fat 2>&1; echo status $?");
  EXPECT_EQ(set, "status 0\n");
  EXPECT_EQ(names_in(dir() / "fat"), std::set<std::string>{"PARTY.SAV"});
  PartyImage seven = fixture;
  seven.food.set(7);
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "fat" / "PARTY.SAV"), bytes_of(seven)));
}

INSTANTIATE_TEST_SUITE_P(AsUser, FatImage, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Nobody" : "Root"; });

// An access list and attributes, seen with getfacl and getfattr, and the
// mode, are the same before and after the save.
TEST_F(SaveOutside, AnAccessListAndAttributesStay) {
  ASSERT_TRUE(tool_present("getfacl") && tool_present("setfacl") && tool_present("getfattr"))
      << "acl and attr are needed (scripts/packages.txt)";
  write_fixture();
  const std::string file = (dir() / "party.sav").string();
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_EQ(std::system(("setfacl -m u:nobody:rw,m::r " + file).c_str()), 0);
  ASSERT_EQ(::setxattr(file.c_str(), "user.origin", "made here", 9, 0), 0) << std::strerror(errno);
  auto describe = [&] {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return output_of("getfacl -p " + file + " 2>&1") + output_of("getfattr -d -m - " + file + " 2>&1") +
           std::to_string(info.st_mode & 07777);
  };
  const std::string before = describe();
  fixture_file = read_file_bytes(file);
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  EXPECT_EQ(describe(), before);
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited())));
}

// With a tmpfs over /proc in a mount namespace of its own, the unnamed new
// file cannot be named through /proc/self/fd: the named one serves.
TEST_F(SaveOutside, WithoutProcTheSaveStillLands) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a mount namespace";
#ifdef VARNETHIL_SANITIZED
  GTEST_SKIP() << "a sanitizer build cannot run without /proc: its runtime reads options and checks leaks there";
#endif
  ASSERT_TRUE(tool_present("unshare")) << "unshare (util-linux) is needed";
  {
    std::ofstream script(dir() / "noproc.sh");
    script << "mount -t tmpfs tmpfs /proc || exit 99\nexec \"$@\"\n";
  }
  session.set_program_launcher({"unshare", "-m", "--propagation", "private", "sh", "noproc.sh"});
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  EXPECT_EQ(session.file_text("stderr.txt"), "");
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited())));
  std::set<std::string> names = names_in(dir());
  for (const std::string& name : names) EXPECT_FALSE(name.ends_with(".tmp")) << "left behind: " << name;
}

// An append-only directory takes a new name but never gives it up again:
// the save is refused before any name is made.
TEST_F(SaveOutside, AnAppendOnlyDirectoryIsRefusedWithNothingLeft) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set inode flags";
  fs::create_directory(dir() / "saves");
  write_party_file(dir() / "saves" / "party.sav", fixture);
  session.set_program_arguments({"saves"});
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_EQ(std::system(("chattr +a " + (dir() / "saves").string()).c_str()), 0);
  struct Clear {
    fs::path path;
    ~Clear() { std::system(("chattr -a " + path.string()).c_str()); }
  } clear{dir() / "saves"};
  ASSERT_TRUE(quit_to_save_failure("cannot create a file in saves: the directory is append-only", "saves/party.sav"));
  EXPECT_EQ(names_in(dir() / "saves"), std::set<std::string>{"party.sav"});
  ASSERT_TRUE(back_from_save_failure());
  ASSERT_TRUE(quit_without_saving());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "saves" / "party.sav"), bytes_of(fixture)));
}

// A name that would retitle the window and clear the screen is quoted on
// stderr, and no byte of it reaches the terminal raw.
TEST_F(SaveOutside, ANameThatWouldDriveTheTerminalIsQuoted) {
  const std::string name = "\x1b]2;owned\x07\x1b[2J\nparty.sav";
  write_party_file(dir() / name, fixture);
  fs::create_hard_link(dir() / name, dir() / "other.sav");
  session.set_program_arguments({name});
  logged = true;
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  EXPECT_EQ(session.file_text("stderr.txt"),
            "varnethil: $'\\e]2;owned\\x07\\e[2J\\nparty.sav' had 2 links; the other names still hold the old party\n");
  EXPECT_EQ(session.output_log().find("\x1b]2;owned"), std::string::npos);
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / name), bytes_of(edited())));
  EXPECT_TRUE(same_bytes(read_file_bytes(dir() / "other.sav"), bytes_of(fixture)));
}

// A name outside ASCII: stderr follows the locale (raw where it prints in
// UTF-8, quoted in C), the failure screen, drawn in code-page cells, always
// shows the ASCII form.
class LocaleQuoting : public SaveOutside, public ::testing::WithParamInterface<const char*> {};

TEST_P(LocaleQuoting, StderrFollowsTheLocaleAndTheScreenShowsAscii) {
  const std::string locale = GetParam();
  const bool utf8 = locale == "C.UTF-8";
  const std::string name = "p\xc3\xa4rty.sav";
  const std::string ascii = "$'p\\xC3\\xA4rty.sav'";
  write_party_file(dir() / name, fixture);
  fs::create_hard_link(dir() / name, dir() / "other.sav");

  environment = {"TERM=tmux-256color", "LC_ALL=" + locale};
  session.set_program_arguments({name});
  ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt; ulimit -f 0"));
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_save_failure("File too large", ascii));
  ASSERT_TRUE(back_from_save_failure());
  ASSERT_TRUE(quit_without_saving());
  ASSERT_TRUE(exited_with(0));
  EXPECT_EQ(session.file_text("stderr.txt"), "");

  const std::string program = VARNETHIL_PROGRAM;
  const std::string set = output_of("cd " + dir().string() + " && LC_ALL=" + locale + " " + program +
                                    " -s supplies.food=3 " + name + " 2>&1");
  EXPECT_EQ(set, "varnethil: " + (utf8 ? name : ascii) + " had 2 links; the other names still hold the old party\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleQuoting, ::testing::Values("C.UTF-8", "C"),
                         [](const auto& info) { return std::string(info.param) == "C" ? "C" : "Utf8"; });

}  // namespace
}  // namespace varnethil::e2e
