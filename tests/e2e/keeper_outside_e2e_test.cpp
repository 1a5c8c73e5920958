// The keeper of unsaved edits met from outside: a terminal closed under a
// program that ignores hang-ups, a directory removed or moved while it
// runs, a name at the file system's limit, and a full disk. Each time the
// edits are kept where the line says, or the line says why not, and no
// partial file is ever left under a kept name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

class KeeperOutside : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    home = session.dir() / "home";
    fs::create_directory(home);
    environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none", "HOME=" + home.string()};
  }

  // The program on the party file or directory `argument`, its error
  // output in stderr.txt, up to the menu. `setup` runs in its shell first.
  // A file with a tail is meant to have one.
  void start_on(const std::string& argument, const std::string& setup = "") {
    session.set_program_arguments({"--any-size", argument});
    session.set_program_setup(setup + "exec 2>stderr.txt; ulimit -c 0");
    session.start_program(environment);
    ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
  }

  void write_party(const fs::path& path) const {
    std::ofstream file(path, std::ios::binary);
    const std::vector<std::uint8_t>& bytes = fixture_file.empty() ? bytes_of(fixture) : fixture_file;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // What a save of the party with food 42 would write.
  std::vector<std::uint8_t> edited_file() const {
    PartyImage edited = fixture;
    edited.food.set(42);
    std::vector<std::uint8_t> bytes = bytes_of(edited);
    if (fixture_file.size() > kPartyFileSize)
      bytes.insert(bytes.end(), fixture_file.begin() + kPartyFileSize, fixture_file.end());
    return bytes;
  }

  std::string errors() const { return session.file_text("stderr.txt"); }

  // The line for edits kept in the home directory, or beside the file,
  // where the next start offers them.
  static std::string home_line(const std::string& path) {
    return "varnethil: the unsaved changes are in " + path + "\n";
  }
  static std::string beside_line(const std::string& path) {
    return "varnethil: the unsaved changes are in " + path + "; varnethil offers them at its next start\n";
  }

  fs::path home;
};

// A closed terminal ends the program as a hang-up does, with the edits
// kept, also where the hang-up signal is ignored (nohup, a shell's trap),
// which then gives the status a hang-up gives.
class LostTerminal : public KeeperOutside, public ::testing::WithParamInterface<bool> {};

TEST_P(LostTerminal, KeepsTheEditsAndEndsAsAHangUp) {
  const bool ignored = GetParam();
  write_party(session.dir() / "party.sav");
  ASSERT_NO_FATAL_FAILURE(start_on("party.sav", ignored ? "trap \"\" HUP; " : ""));
  ASSERT_TRUE(change_food());
  session.close_terminal();
  const std::optional<int> status = session.wait_for_exit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 129);
  EXPECT_TRUE(same_bytes(read_file_bytes(session.dir() / "party.sav.save"), edited_file()));
  EXPECT_EQ(errors(), beside_line("party.sav.save"));
}

INSTANTIATE_TEST_SUITE_P(HangUp, LostTerminal, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Ignored" : "Default"; });

// Whatever goes wrong beside the file sends the edits home: here its
// directory is gone.
TEST_F(KeeperOutside, RemovedDirectorySendsTheEditsHome) {
  fs::create_directory(session.dir() / "saves");
  write_party(session.dir() / "saves" / "party.sav");
  ASSERT_NO_FATAL_FAILURE(start_on("saves"));
  ASSERT_TRUE(change_food());
  fs::remove_all(session.dir() / "saves");
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  EXPECT_TRUE(same_bytes(read_file_bytes(home / "party.sav.save"), edited_file()));
  EXPECT_EQ(errors(), home_line((home / "party.sav.save").string()));
}

// The party's directory is moved while the program runs and an empty one
// takes its old name: the edits go with the file, and the line names the
// directory where it is now.
TEST_F(KeeperOutside, MovedDirectoryIsNamedWhereItIsNow) {
  fs::create_directory(session.dir() / "saves");
  write_party(session.dir() / "saves" / "party.sav");
  ASSERT_NO_FATAL_FAILURE(start_on("saves"));
  ASSERT_TRUE(change_food());
  fs::rename(session.dir() / "saves", session.dir() / "moved");
  fs::create_directory(session.dir() / "saves");
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  EXPECT_TRUE(same_bytes(read_file_bytes(session.dir() / "moved" / "party.sav.save"), edited_file()));
  EXPECT_TRUE(names_in(session.dir() / "saves").empty());
  EXPECT_EQ(errors(), beside_line((fs::canonical(session.dir()) / "moved" / "party.sav.save").string()));
}

// A party file whose name is near the file system's limit: the kept names
// are cut at the end of the party's, so that NAME.save.N fits.
class LongName : public KeeperOutside, public ::testing::WithParamInterface<bool> {};

TEST_P(LongName, KeptNamesAreCutToFit) {
  const bool first_taken = GetParam();
  const std::string name = std::string(248, 'n') + ".sav";  // 252 bytes
  const std::string cut = name.substr(0, 255 - std::strlen(".save.99"));
  const std::string kept = cut + (first_taken ? ".save.1" : ".save");
  write_party(session.dir() / name);
  if (first_taken) std::ofstream(session.dir() / (cut + ".save")) << "taken";
  ASSERT_NO_FATAL_FAILURE(start_on(name));
  ASSERT_TRUE(change_food());
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  EXPECT_TRUE(same_bytes(read_file_bytes(session.dir() / kept), edited_file()));
  EXPECT_EQ(errors(), beside_line(kept));
}

INSTANTIATE_TEST_SUITE_P(Names, LongName, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FirstTaken" : "FirstFree"; });

// A full disk: the kept file cannot be written whole, and nothing is left
// under a kept name (nor a hidden temporary) beside the party. With a home
// directory the edits go there; without one the line gives the reason.
class FullDisk : public KeeperOutside, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
    KeeperOutside::TearDown();
  }
  fs::path disk;
  bool mounted = false;
};

TEST_P(FullDisk, LeavesNoPartialKeptFile) {
  const bool home_usable = GetParam();
  disk = session.dir() / "disk";
  fs::create_directory(disk);
  ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k"), 0)
      << "mounting a tmpfs needs root: " << std::strerror(errno);
  mounted = true;
  // A 100,000-byte party file: the image and a long tail.
  fixture_file = bytes_of(fixture);
  for (std::size_t i = fixture_file.size(); i < 100000; ++i) fixture_file.push_back(static_cast<std::uint8_t>(i * 7));
  write_party(disk / "party.sav");
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  if (!home_usable) environment.back() = "HOME=" + (session.dir() / "missing").string();
  ASSERT_NO_FATAL_FAILURE(start_on("disk"));
  ASSERT_TRUE(change_food());
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  EXPECT_EQ(names_in(disk), (std::set<std::string>{"filler", "party.sav"}));
  if (home_usable) {
    EXPECT_TRUE(same_bytes(read_file_bytes(home / "party.sav.save"), edited_file()));
    EXPECT_EQ(errors(), home_line((home / "party.sav.save").string()));
  } else {
    EXPECT_EQ(errors(), "varnethil: the unsaved changes could not be kept: No space left on device\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Home, FullDisk, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "HomeUsable" : "NoHome"; });

// A FAT image through FUSE: no unnamed files, no rename that refuses to
// replace and no links, so the file is written under a hidden temporary
// name and renamed once its name is seen to be free. Nothing else is left,
// and a name taken (in any case) is passed over.
class FatKeeper : public KeeperOutside, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    if (mounted) std::system(("fusermount -u " + (session.dir() / "fat").string() + " 2>/dev/null").c_str());
    KeeperOutside::TearDown();
  }
  bool mounted = false;
};

TEST_P(FatKeeper, KeptUnderTheFirstFreeNameAndNothingElse) {
  const bool first_taken = GetParam();
  const fs::path fat = session.dir() / "fat";
  ASSERT_EQ(std::system("command -v fusefat >/dev/null && command -v mkfs.fat >/dev/null"), 0)
      << "fusefat and dosfstools are needed (scripts/packages.txt)";
  ASSERT_EQ(std::system(("mkfs.fat -C " + (session.dir() / "fat.img").string() + " 1024 >/dev/null").c_str()), 0);
  fs::create_directory(fat);
  ASSERT_EQ(
      std::system(
          ("fusefat -o rw+ " + (session.dir() / "fat.img").string() + " " + fat.string() + " >/dev/null 2>&1").c_str()),
      0);
  mounted = true;
  write_party(fat / "party.sav");
  if (first_taken) std::ofstream(fat / "PARTY.SAV.SAVE") << "taken";
  ASSERT_NO_FATAL_FAILURE(start_on("fat"));
  ASSERT_TRUE(change_food());
  ASSERT_NO_FATAL_FAILURE(end_by_signal(SIGTERM));
  const std::string kept = first_taken ? "party.sav.save.1" : "party.sav.save";
  EXPECT_TRUE(same_bytes(read_file_bytes(fat / kept), edited_file()));
  std::set<std::string> expected = {"party.sav", kept};
  if (first_taken) expected.insert("PARTY.SAV.SAVE");
  EXPECT_EQ(names_in(fat), expected);
  EXPECT_EQ(errors(), beside_line("fat/" + kept));
}

INSTANTIATE_TEST_SUITE_P(Names, FatKeeper, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FirstTaken" : "FirstFree"; });

}  // namespace
}  // namespace varnethil::e2e
