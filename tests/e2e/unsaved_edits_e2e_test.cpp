// A signal from outside while edits are unsaved: the program gives the
// terminal back, keeps what a save would write (the image, then the file's
// bytes past it) in NAME.save beside the file, or in the home directory when
// the file's directory refuses, says where on stderr and ends by the signal.
// With no byte changed it writes and says nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

enum class Situation {
  kChanges,           // food changed: party.sav.save
  kSaveExists,        // party.sav.save there already: party.sav.save.1
  kNoChanges,         // nothing touched
  kEntersOnly,        // Enter on a field, storing the value it had
  kDirectoryRefuses,  // no new file in the party's directory: the home one
};

struct SignalCase {
  std::string name;
  int signal_number;
  Situation situation;
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

// Past the 502 bytes of the image: a save keeps them, and so does the kept file.
std::vector<std::uint8_t> tail_bytes() {
  std::vector<std::uint8_t> tail(3000);
  for (std::size_t i = 0; i < tail.size(); ++i) tail[i] = static_cast<std::uint8_t>(i * 13 + 5);
  return tail;
}

class UnsavedEdits : public EditingCase, public ::testing::WithParamInterface<SignalCase> {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    home = session.dir() / "home";
    fs::create_directory(home);
    environment = {"TERM=tmux-256color", "LC_ALL=C.UTF-8", "VARNETHIL_SOUND=none", "HOME=" + home.string()};
    fixture_file = bytes_of(fixture);
    const auto tail = tail_bytes();
    fixture_file.insert(fixture_file.end(), tail.begin(), tail.end());
    // The line comes through a FIFO to a reader started first; no core file
    // from QUIT.
    session.set_program_setup("mkfifo errors; cat errors > stderr & exec 2>errors; ulimit -c 0");
  }

  // The party file in saves/, where the program cannot make a file: run as
  // nobody when the tests run as root, read-only for anyone else.
  void refuse_new_files() {
    const fs::path saves = session.dir() / "saves";
    fs::create_directory(saves);
    {
      std::ofstream file(saves / "party.sav", std::ios::binary);
      file.write(reinterpret_cast<const char*>(fixture_file.data()), static_cast<std::streamsize>(fixture_file.size()));
    }
    ASSERT_EQ(::chmod(session.dir().c_str(), 0755), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
      session.set_program_launcher({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    } else {
      ASSERT_EQ(::chmod(saves.c_str(), 0555), 0);
    }
    // The file has a tail, which it is meant to have.
    session.set_program_arguments({"--any-size", "saves"});
  }

  // Food stored as it stands: the change flag is up, no byte differs.
  bool enter_on_food() {
    return open_menu_entry("other_items",
                           [&] { return cursor_at(5, 10) && session.row_text(5).starts_with("Food    :"); }) &&
           press(
               {"Enter"}, [&] { return cursor_at(6, 10); }, "the gold field after the food") &&
           escape_to_menu();
  }

  std::string stderr_text() const { return session.file_text("stderr"); }

  static mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }

  // What a save of the edited party would write.
  std::vector<std::uint8_t> edited_file() const {
    PartyImage edited = fixture;
    edited.food.set(42);
    std::vector<std::uint8_t> bytes = bytes_of(edited);
    const auto tail = tail_bytes();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  }

  fs::path home;
};

TEST_P(UnsavedEdits, KeptBesideOrAtHomeOnlyWhenBytesDiffer) {
  const SignalCase& c = GetParam();
  const fs::path dir = session.dir();
  const std::vector<std::uint8_t> older_save = {'o', 'l', 'd'};
  if (c.situation == Situation::kSaveExists) {
    std::ofstream(dir / "party.sav.save", std::ios::binary) << "old";
  }
  if (c.situation == Situation::kDirectoryRefuses) {
    ASSERT_NO_FATAL_FAILURE(refuse_new_files());
    session.start_program(environment);
    ASSERT_TRUE(session.wait_until([&] { return menu_shown() && menu_highlight_on(0); })) << session.capture_text();
  } else {
    ASSERT_NO_FATAL_FAILURE(start());
  }
  if (c.situation == Situation::kEntersOnly) {
    ASSERT_TRUE(enter_on_food());
  } else if (c.situation != Situation::kNoChanges) {
    ASSERT_TRUE(change_food());
  }

  ASSERT_NO_FATAL_FAILURE(end_by_signal(c.signal_number));
  expect_terminal_given_back();

  fs::path kept;
  switch (c.situation) {
    case Situation::kChanges: kept = dir / "party.sav.save"; break;
    case Situation::kSaveExists: kept = dir / "party.sav.save.1"; break;
    case Situation::kDirectoryRefuses: kept = home / "party.sav.save"; break;
    case Situation::kNoChanges:
    case Situation::kEntersOnly: break;
  }
  if (kept.empty()) {
    EXPECT_FALSE(fs::exists(dir / "party.sav.save"));
    EXPECT_TRUE(fs::is_empty(home));
    // The reader has seen the end of the FIFO once the program is gone.
    EXPECT_TRUE(session.wait_until([&] { return fs::exists(dir / "stderr"); }));
    EXPECT_EQ(stderr_text(), "");
  } else {
    // One kept beside the file is offered at the next start; one at home is not.
    const std::string shown = c.situation == Situation::kDirectoryRefuses
                                  ? kept.string()
                                  : kept.filename().string() + "; varnethil offers them at its next start";
    EXPECT_TRUE(session.wait_until([&] {
      return stderr_text() == "varnethil: the unsaved changes are in " + shown + "\n";
    })) << "stderr: "
        << stderr_text();
    EXPECT_TRUE(same_bytes(read_file_bytes(kept), edited_file()));
    EXPECT_EQ(mode_of(kept), 0600u);
  }
  if (c.situation == Situation::kSaveExists) {
    EXPECT_TRUE(same_bytes(read_file_bytes(dir / "party.sav.save"), older_save));
  }
  if (c.situation == Situation::kDirectoryRefuses) {
    EXPECT_FALSE(fs::exists(dir / "saves" / "party.sav.save"));
  }
  // The party file itself is never written.
  const fs::path party = dir / (c.situation == Situation::kDirectoryRefuses ? "saves/party.sav" : "party.sav");
  EXPECT_TRUE(same_bytes(read_file_bytes(party), fixture_file));
}

std::vector<SignalCase> all_cases() {
  struct Named {
    const char* name;
    int number;
  };
  struct Placed {
    const char* name;
    Situation situation;
  };
  std::vector<SignalCase> cases;
  for (const Named s : {Named{"Hup", SIGHUP}, Named{"Term", SIGTERM}, Named{"Int", SIGINT}, Named{"Quit", SIGQUIT}})
    for (const Placed p : {Placed{"Changes", Situation::kChanges}, Placed{"SaveExists", Situation::kSaveExists},
                           Placed{"NoChanges", Situation::kNoChanges}, Placed{"EntersOnly", Situation::kEntersOnly},
                           Placed{"DirectoryRefuses", Situation::kDirectoryRefuses}})
      cases.push_back({std::string(s.name) + p.name, s.number, p.situation});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, UnsavedEdits, ::testing::ValuesIn(all_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnethil::e2e
