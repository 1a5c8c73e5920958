// The command around the editor: the real program run with each kind of
// command line, on a pseudo-terminal or with no terminal at all; a named
// file or directory edited and saved under tmux; and each reason on stderr
// from the real failure behind it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "e2e/program_run.h"
#include "support/case_name.h"
#include "tools/party_generator.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The program run directly, its standard streams caught.

// On a terminal, each LF reaches it as CR LF.
std::string as_sent(const std::string& text, Input input) {
  if (input == Input::kNoTerminal) return text;
  std::string sent;
  for (char c : text) sent += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return sent;
}

std::set<std::string> names_under(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(entry.path(), dir));
  return names;
}

std::string usage_text() {
  const ProgramRun run = run_program(fs::temp_directory_path(), {"--help"}, Input::kNoTerminal);
  return run.out;
}

const char* const kTryHelp = "Try 'varnethil --help' for more information.\n";

struct CommandCase {
  const char* name;
  std::vector<std::string> arguments;
  Input input;
  std::string out;  // "<usage>" for the --help text
  bool out_exact;   // else the stdout only has to hold it
  std::string err;
  int status;
  std::optional<bool> terminal_touched;  // nullopt: not asked
};

const std::string kVersionLine = "varnethil 1.0.0\n";
const std::string kOpenMessage = "\nCannot open saved game file.\n";

const CommandCase kCommandCases[] = {
    {"help", {"--help"}, Input::kTerminal, "<usage>", true, "", 0, false},
    {"short help", {"-h"}, Input::kTerminal, "<usage>", true, "", 0, false},
    {"help without a terminal", {"--help"}, Input::kNoTerminal, "<usage>", true, "", 0, std::nullopt},
    {"version", {"--version"}, Input::kTerminal, kVersionLine, true, "", 0, false},
    {"short version without a terminal", {"-V"}, Input::kNoTerminal, kVersionLine, true, "", 0, std::nullopt},
    {"help after an operand", {"saves", "-h"}, Input::kTerminal, "<usage>", true, "", 0, false},
    {"help wins over an unknown option", {"-x", "--help"}, Input::kTerminal, "<usage>", true, "", 0, false},
    {"version wins over two operands", {"a", "b", "-V"}, Input::kTerminal, kVersionLine, true, "", 0, false},
    {"unknown option",
     {"-x"},
     Input::kTerminal,
     "",
     true,
     std::string("varnethil: invalid option -- 'x'\n") + kTryHelp,
     2,
     false},
    {"unknown long option",
     {"--colour"},
     Input::kTerminal,
     "",
     true,
     std::string("varnethil: unrecognized option '--colour'\n") + kTryHelp,
     2,
     false},
    {"an option that would retitle the window, quoted",
     {"--\x1b]2;owned\x07" + std::string(50, 'x')},
     Input::kTerminal,
     "",
     true,
     std::string("varnethil: unrecognized option $'--\\e]2;owned\\x07") + std::string(18, 'x') + "'...\n" + kTryHelp,
     2,
     false},
    {"abbreviated, ambiguous",
     {"--s"},
     Input::kNoTerminal,
     "",
     true,
     std::string("varnethil: option '--s' is ambiguous; possibilities: '--set' '--set-from' '--suffix'\n") + kTryHelp,
     2,
     std::nullopt},
    {"abbreviated version", {"--vers"}, Input::kNoTerminal, kVersionLine, true, "", 0, std::nullopt},
    {"unknown option without a terminal",
     {"-x"},
     Input::kNoTerminal,
     "",
     true,
     std::string("varnethil: invalid option -- 'x'\n") + kTryHelp,
     2,
     std::nullopt},
    {"two operands",
     {"saves", "party.sav"},
     Input::kTerminal,
     "",
     true,
     std::string("varnethil: extra operand 'party.sav'\n") + kTryHelp,
     2,
     false},
    {"two operands without a terminal",
     {"saves", "party.sav"},
     Input::kNoTerminal,
     "",
     true,
     std::string("varnethil: extra operand 'party.sav'\n") + kTryHelp,
     2,
     std::nullopt},
    {"an option after -- is an operand",
     {"--", "saves", "--help"},
     Input::kTerminal,
     "",
     true,
     std::string("varnethil: extra operand '--help'\n") + kTryHelp,
     2,
     false},
    {"missing path",
     {"nothere.sav"},
     Input::kTerminal,
     kOpenMessage,
     false,
     "varnethil: nothere.sav: No such file or directory\n",
     1,
     std::nullopt},
    {"-- then an option-like name",
     {"--", "-odd-name.sav"},
     Input::kTerminal,
     kOpenMessage,
     false,
     "varnethil: -odd-name.sav: No such file or directory\n",
     1,
     std::nullopt},
    {"directory without the file",
     {"empty"},
     Input::kTerminal,
     kOpenMessage,
     false,
     "varnethil: empty/party.sav: No such file or directory\n",
     1,
     std::nullopt},
    // The arguments are taken before the terminal is looked at.
    {"a directory, with no terminal",
     {"saves"},
     Input::kNoTerminal,
     "",
     true,
     "varnethil: standard input is not a terminal\n",
     1,
     std::nullopt},
};

class CommandLines : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnethil-command-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "saves");
    fs::create_directory(dir_ / "empty");
    write_party_file(dir_ / "party.sav", sample_party());
    write_party_file(dir_ / "saves" / "PARTY.SAV", sample_party());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

TEST_P(CommandLines, GiveTheirOutputStatusAndTerminalUse) {
  const CommandCase& c = GetParam();
  const std::set<std::string> names_before = names_under(dir_);
  const std::vector<std::uint8_t> file_before = read_file_bytes(dir_ / "party.sav");
  const ProgramRun run = run_program(dir_, c.arguments, c.input);

  const std::string out = as_sent(c.out == "<usage>" ? usage_text() : c.out, c.input);
  if (c.out_exact) {
    EXPECT_EQ(run.out, out);
  } else {
    EXPECT_NE(run.out.find(out), std::string::npos) << run.out;
  }
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
  if (c.terminal_touched.has_value()) {
    // Untouched: nothing reached it but the text itself, and its modes are as they were.
    EXPECT_EQ(!(run.out == out && run.modes_kept), *c.terminal_touched);
  }
  EXPECT_TRUE(run.modes_kept);
  EXPECT_EQ(names_under(dir_), names_before);  // nothing made beside the files
  EXPECT_EQ(read_file_bytes(dir_ / "party.sav"), file_before);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLines, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return testing::case_name(info.param.name); });

TEST(CommandLineUsage, NamesTheOptionsAndTheOperand) {
  const std::string usage = usage_text();
  EXPECT_TRUE(usage.starts_with("Usage: varnethil [OPTION]... [--] [PATH]\n")) << usage;
  for (const char* word : {"-h, --help", "-V, --version", "-p, --print", "-s, --set NAME=VALUE", "PATH",
                           "VARNETHIL_SOUND", "varnethil(1)"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// ---------------------------------------------------------------------------
// A named file or directory edited under tmux.

// What the command line names, and which file must take the edit.
struct NamedCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* edited;  // relative to the case's directory
};

const NamedCase kNamedCases[] = {
    {"Directory", {"saves"}, "saves/party.sav"},
    {"DirectoryWithCaseVariant", {"variant"}, "variant/PARTY.SAV"},
    {"FileUnderAnotherName", {"saves/game1.dat"}, "saves/game1.dat"},
    {"FileThroughASymlink", {"link.sav"}, "saves/real.sav"},
    {"OptionLikeNameAfterDashDash", {"--", "-odd-name.sav"}, "-odd-name.sav"},
};
void PrintTo(const NamedCase& c, std::ostream* out) { *out << c.name; }

class NamedPath : public EditingCase, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(NamedPath, EditsAndSavesThatFileAndNoOther) {
  const NamedCase& c = GetParam();
  const fs::path dir = session.dir();
  // Every file a different party, so a mix-up shows.
  PartyOptions options;
  std::vector<std::pair<std::string, PartyImage>> files;
  for (const char* name :
       {"saves/party.sav", "saves/game1.dat", "saves/real.sav", "variant/PARTY.SAV", "-odd-name.sav"}) {
    options.player = static_cast<int>(files.size()) + 1;
    files.emplace_back(name, make_party_image(options));
  }
  fs::create_directory(dir / "saves");
  fs::create_directory(dir / "variant");
  for (const auto& [name, image] : files) write_party_file(dir / name, image);
  fs::create_symlink("saves/real.sav", dir / "link.sav");
  ASSERT_EQ(::chmod((dir / c.edited).c_str(), 0640), 0);
  session.set_program_arguments(c.arguments);

  ASSERT_NO_FATAL_FAILURE(start());  // party.sav of the directory itself: the fixture
  const std::set<std::string> names_before = names_under(dir);
  ASSERT_TRUE(change_food() && quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));

  for (const auto& [name, image] : files) {
    PartyImage expected = image;
    if (name == c.edited) expected.food.set(42);
    EXPECT_TRUE(same_bytes(read_file_bytes(dir / name), bytes_of(expected))) << name;
  }
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture))) << "./party.sav was written";
  struct stat info {};
  ASSERT_EQ(::stat((dir / c.edited).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_TRUE(fs::is_symlink(dir / "link.sav"));
  EXPECT_EQ(fs::read_symlink(dir / "link.sav"), "saves/real.sav");
  std::set<std::string> names_after = names_under(dir);
  for (const char* record : {"exit_status", "stty_after"}) names_after.erase(record);
  EXPECT_EQ(names_after, names_before);  // no temporary file left, no new party.sav
}

INSTANTIATE_TEST_SUITE_P(Paths, NamedPath, ::testing::ValuesIn(kNamedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Each reason on stderr from the real failure.

class FailureReason : public EditingCase {
 protected:
  // The program's stderr goes through a FIFO to a reader started before any
  // limit the setup sets, so that the line is never held back by that limit.
  void catch_stderr(const std::string& more_setup = {}) {
    session.set_program_setup("mkfifo errors; cat errors > stderr & exec 2>errors" +
                              (more_setup.empty() ? "" : "; " + more_setup));
  }
  // Runs the program, which must end at once with the open message.
  void expect_cannot_open(const std::string& reason_line) {
    session.start_program();
    ASSERT_TRUE(exited_with(1)) << session.capture_text();
    EXPECT_TRUE(session.wait_for_text("Cannot open saved game file.")) << session.capture_text();
    EXPECT_TRUE(session.wait_until([&] { return session.file_text("stderr") == reason_line; }))
        << "stderr: " << session.file_text("stderr");
  }
  // After a failed save: the reason and the name on the program's screen,
  // nothing on stderr, and a key goes back to the menu.
  void expect_cannot_create(const std::string& reason, const std::string& name) {
    ASSERT_TRUE(quit_to_save_failure(reason, name)) << session.capture_text();
    ASSERT_TRUE(back_from_save_failure());
    EXPECT_EQ(session.file_text("exit_status"), "");
    EXPECT_EQ(session.file_text("stderr"), "");
  }
};

// The reasons themselves are the load's own table; here, that the real
// program's failure reaches stderr after the message on the screen.
TEST_F(FailureReason, MissingFile) {
  catch_stderr();
  session.set_program_arguments({"saves/party.sav"});
  expect_cannot_open("varnethil: saves/party.sav: No such file or directory\n");
}

// As an ordinary user, since root may read anything: nobody, when the tests
// run as root; skipped for a user who cannot change ids.
TEST_F(FailureReason, NoReadPermission) {
  const fs::path dir = session.dir();
  write_party_file(dir / "secret.sav", fixture);
  ASSERT_EQ(::chmod((dir / "secret.sav").c_str(), 0600), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    session.set_program_launcher({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  } else {
    ASSERT_EQ(::chmod((dir / "secret.sav").c_str(), 0200), 0);
    if (::access((dir / "secret.sav").c_str(), R_OK) == 0)
      GTEST_SKIP() << "this user can read a file without read permission";
  }
  catch_stderr();
  session.set_program_arguments({"secret.sav"});
  expect_cannot_open("varnethil: secret.sav: Permission denied\n");
}

// No file can grow under a file-size limit of zero (the program ignores
// SIGXFSZ, so its write fails instead of killing it).
TEST_F(FailureReason, FileSizeLimit) {
  catch_stderr("ulimit -f 0");
  session.set_program_arguments({"party.sav"});
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_NO_FATAL_FAILURE(expect_cannot_create("File too large", "party.sav"));
  ASSERT_TRUE(quit_without_saving());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
}

// A small tmpfs filled to its last byte. Needs the right to mount. With the
// space freed, the same run saves, leaving nothing else behind.
TEST_F(FailureReason, FullDisk) {
  const fs::path disk = session.dir() / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{disk};
  write_party_file(disk / "party.sav", fixture);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    while (filler.put('x')) filler.flush();
  }
  catch_stderr();
  session.set_program_arguments({"disk"});
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(change_food());
  ASSERT_NO_FATAL_FAILURE(expect_cannot_create("No space left on device", "disk/party.sav"));
  EXPECT_TRUE(same_bytes(read_file_bytes(disk / "party.sav"), bytes_of(fixture)));
  EXPECT_EQ(names_in(disk), (std::set<std::string>{"party.sav", "filler"}));
  fs::remove(disk / "filler");
  ASSERT_TRUE(quit_and_save_with_enter());
  ASSERT_TRUE(exited_with(0));
  PartyImage edited = fixture;
  edited.food.set(42);
  EXPECT_TRUE(same_bytes(read_file_bytes(disk / "party.sav"), bytes_of(edited)));
  EXPECT_EQ(names_in(disk), std::set<std::string>{"party.sav"});
  EXPECT_EQ(session.file_text("stderr"), "");
}

}  // namespace
}  // namespace varnethil::e2e
