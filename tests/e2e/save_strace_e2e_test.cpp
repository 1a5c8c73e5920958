// The save made to fail, or killed, at each of its system calls and those
// of its backup, by running the program under strace: party.sav is always
// the old file or the new one whole, with its owner and mode, and nothing
// else is left beside it but a killed save's hidden temporaries. Also the
// order of the save's calls, and a failing read at start.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>

#include "e2e/editing_case.h"
#include "e2e/party_fixture.h"
#include "e2e/traced_process.h"

namespace varnethil::e2e {
namespace {

bool strace_available() { return std::system("strace -V >/dev/null 2>&1") == 0; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A process id that was in use and is now free.
pid_t finished_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The files the tmux wrapper and strace keep in the case's directory.
const std::set<std::string> kCaseFiles = {"run.sh",      "pid",        "stty_before", "stty_after",
                                          "exit_status", "strace.log", "stderr.txt"};

class StraceCase : public EditingCase {
 protected:
  void SetUp() override {
    EditingCase::SetUp();
    ASSERT_TRUE(strace_available()) << "strace is not installed (scripts/packages.txt lists it)";
  }

  // Runs the program under strace with these options, its error output to
  // stderr.txt, with party.sav given owner, group and mode first (the owner
  // only where root can give it away).
  void start_traced(const std::vector<std::string>& options, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> launcher = {"strace", "-o", "strace.log"};
    launcher.insert(launcher.end(), options.begin(), options.end());
    session.set_program_launcher(launcher);
    session.set_program_arguments(arguments);
    write_party_file(party_path(), fixture);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(party_path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(party_path().c_str(), 0640), 0);
    // An attribute for the save to copy.
    ASSERT_EQ(::setxattr(party_path().c_str(), "user.note", "kept", 4, 0), 0) << std::strerror(errno);
    ASSERT_EQ(::stat(party_path().c_str(), &before_), 0);
    fixture_file = read_file_bytes(party_path());
    ASSERT_NO_FATAL_FAILURE(start("exec 2>stderr.txt"));
  }

  // Food 42 typed on "Edit Other Items", back to the menu, "Quit & Save"
  // and Enter; `edited` is the fixture with that change. Returns once the
  // program has ended or shows the failure screen.
  bool edit_and_save() {
    edited = fixture;
    edited.food.set(42);
    return change_food() && quit_to_question() &&
           press(
               {"Enter"},
               [&] {
                 return session.wait_for_exit(0s).has_value() ||
                        session.row_text(17) == "Hit any key to go back to the menu.";
               },
               "the end or the failure screen");
  }

  std::filesystem::path party_path() const { return session.dir() / "party.sav"; }

  // The program's error output, strace's own notes left out.
  std::string program_errors() const {
    std::string text;
    for (const std::string& line : lines_of(session.file_text("stderr.txt")))
      if (!line.starts_with("strace: ")) text += line + "\n";
    return text;
  }

  std::vector<std::string> trace() const { return lines_of(session.file_text("strace.log")); }

  void expect_owner_and_mode_kept() {
    struct stat after {};
    ASSERT_EQ(::stat(party_path().c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before_.st_uid);
    EXPECT_EQ(after.st_gid, before_.st_gid);
    EXPECT_EQ(after.st_mode & 07777, before_.st_mode & 07777);
  }

  // The names in the directory beyond party.sav and the case's own files.
  std::set<std::string> other_names() const {
    std::set<std::string> names = names_in(session.dir());
    names.erase("party.sav");
    for (const std::string& own : kCaseFiles) names.erase(own);
    return names;
  }

  PartyImage edited{};
  struct stat before_ {};
};

enum class Fault { kError, kKill };

// What a hidden temporary left by a killed save holds.
enum class Leftover { kNewFile, kOldFile };

struct SaveCall {
  const char* name;
  std::vector<std::string> filter;           // strace options that aim the fault
  const char* syscalls;                      // the calls the fault is injected into
  const char* when;                          // which of them (strace's when=)
  const char* error;                         // the error injected
  const char* reason;                        // what the program then says on stderr
  const char* line;                          // a pattern of the trace line hit
  bool done_before_it = false;               // the new file is in place by then
  std::vector<std::string> arguments = {};   // the program's own options
  bool in_place_when_killed = false;         // a kill there leaves the new file in place
  std::vector<Leftover> killed_leaves = {};  // the hidden temporaries a kill leaves, by name
  const char* also_traced = "";              // the calls the filter's own faults go into
};

const SaveCall kSaveCalls[] = {
    // Under -P ".": the load's listing of the directory (for the name it
    // keeps), its directory open and its open of party.sav through it, the
    // listing that looks for kept edits, the comparison before the question
    // and the save's own, and its listing of the directory come first.
    {"create",
     {"-P", "."},
     "openat",
     "8",
     "EDQUOT",
     "cannot create a file in .: Disk quota exceeded",
     R"(^openat\(\d+, "\.", .*O_TMPFILE)"},
    {"write", {}, "pwrite64", "1", "ENOSPC", "No space left on device", R"(^pwrite64\()"},
    // Under -P party.sav: the load's two opens and its read, the comparison
    // before the question and the save's own, then the look at the last
    // moment (each read of a 502-byte file one pread). An I/O error there
    // is reported as one, not as a change.
    {.name = "last look open",
     .filter = {"-P", "party.sav"},
     .syscalls = "openat",
     .when = "5",
     .error = "EIO",
     .reason = "cannot read party.sav: Input/output error",
     .line = R"(^openat\(\d+, "party\.sav", O_RDONLY)",
     .killed_leaves = {Leftover::kNewFile}},
    {.name = "last look read",
     .filter = {"-P", "party.sav"},
     .syscalls = "pread64",
     .when = "4",
     .error = "EIO",
     .reason = "cannot read party.sav: Input/output error",
     .line = R"(^pread64\()",
     .killed_leaves = {Leftover::kNewFile}},
    {"fchown", {}, "fchown", "1", "EPERM", "would change the file's owner", R"(^fchown\()"},
    {"fgetxattr",
     {},
     "fgetxattr",
     "1",
     "EIO",
     "cannot read the file's extended attributes: Input/output error",
     R"(^fgetxattr\()"},
    {"fsetxattr", {}, "fsetxattr", "1", "ENOSPC", "would lose the extended attribute user.note", R"(^fsetxattr\()"},
    {"fchmod", {}, "fchmod", "1", "EPERM", "would change the file's mode", R"(^fchmod\()"},
    {"fsync", {}, "fsync", "1", "EIO", "Input/output error", R"(^fsync\()"},
    {"linkat", {}, "linkat", "1", "ENOSPC", "No space left on device", R"(^linkat\(AT_FDCWD[^,]*, "/proc/self/fd/)"},
    // Killed between the link and the rename: the one linked name, in the
    // pattern the next save clears away (see the order case).
    {.name = "rename",
     .filter = {},
     .syscalls = "rename,renameat,renameat2",
     .when = "1",
     .error = "EDQUOT",
     .reason = "Disk quota exceeded",
     .line = R"(^renameat2?\()",
     .killed_leaves = {Leftover::kNewFile}},
    {"directory fsync",
     {"-P", "."},
     "fsync",
     "1",
     "EIO",
     "may not be durable: Input/output error",
     R"(^fsync\()",
     true},
    // The backups. After the exchange the displaced file is renamed to the
    // backup name; a failure there exchanges it back. Killed there, the new
    // file is in place and the old one under the temporary name.
    {.name = "backup rename",
     .filter = {},
     .syscalls = "renameat",
     .when = "1",
     .error = "EDQUOT",
     .reason = "cannot make the backup party.sav~: Disk quota exceeded",
     .line = R"(^renameat\(\d+, "\.party\.sav\.\d+\.0\.tmp", \d+, "party\.sav~"\) = )",
     .arguments = {"-b"},
     .in_place_when_killed = true,
     .killed_leaves = {Leftover::kOldFile}},
    // The first renameat2 is the exchange.
    {.name = "numbered backup rename",
     .filter = {},
     .syscalls = "renameat2",
     .when = "2",
     .error = "EDQUOT",
     .reason = "cannot make the backup party.sav.~1~: Disk quota exceeded",
     .line = R"(^renameat2\(\d+, "\.party\.sav\.\d+\.0\.tmp", \d+, "party\.sav\.~1~", RENAME_NOREPLACE\) = )",
     .arguments = {"--backup=numbered"},
     .in_place_when_killed = true,
     .killed_leaves = {Leftover::kOldFile}},
    // Where the exchange is refused, the entry compared is linked to a
    // temporary name (the first linkat names the new file), then renamed to
    // the backup name before the new file's rename.
    {.name = "backup link",
     .filter = {"-e", "inject=renameat2:error=EINVAL:when=1"},
     .syscalls = "linkat",
     .when = "2",
     .error = "ENOSPC",
     .reason = "cannot make the backup party.sav~: No space left on device",
     .line = R"(^linkat\(\d+, "party\.sav", \d+, "\.party\.sav\.\d+\.0\.tmp", 0\) = )",
     .arguments = {"-b"},
     .killed_leaves = {Leftover::kNewFile},
     .also_traced = "renameat2"},
    {.name = "backup link rename",
     .filter = {"-e", "inject=renameat2:error=EINVAL:when=1"},
     .syscalls = "renameat",
     .when = "1",
     .error = "EDQUOT",
     .reason = "cannot make the backup party.sav~: Disk quota exceeded",
     .line = R"(^renameat\(\d+, "\.party\.sav\.\d+\.1\.tmp", \d+, "party\.sav~"\) = )",
     .arguments = {"-b"},
     .killed_leaves = {Leftover::kNewFile, Leftover::kOldFile},
     .also_traced = "renameat2"},
    // Where the link is refused too, the entry compared is copied into a
    // new file under a temporary name: its flush, the second fsync, comes
    // before its rename to the backup name.
    {.name = "backup copy fsync",
     .filter = {"-y", "-e", "inject=renameat2:error=EINVAL:when=1", "-e", "inject=linkat:error=EPERM:when=2"},
     .syscalls = "fsync",
     .when = "2",
     .error = "EIO",
     .reason = "cannot make the backup party.sav~: Input/output error",
     .line = R"(^fsync\(\d+<[^>]*/\.party\.sav\.\d+\.1\.tmp>\) = )",
     .arguments = {"-b"},
     .killed_leaves = {Leftover::kNewFile, Leftover::kOldFile},
     .also_traced = "renameat2,linkat"},
};

struct FaultCase {
  const SaveCall* call;
  Fault fault;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.call->name << (c.fault == Fault::kError ? " error" : " kill");
}

std::vector<FaultCase> fault_cases() {
  std::vector<FaultCase> cases;
  for (const SaveCall& call : kSaveCalls)
    for (const Fault fault : {Fault::kError, Fault::kKill}) cases.push_back({&call, fault});
  return cases;
}

class SaveCallFault : public StraceCase, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveCallFault, LeavesTheOldFileOrTheNewOneAndNothingElse) {
  const SaveCall& call = *GetParam().call;
  const bool kill = GetParam().fault == Fault::kKill;
  std::vector<std::string> options = call.filter;
  options.insert(options.end(),
                 {"-e", std::string("trace=") + call.syscalls + (*call.also_traced ? "," : "") + call.also_traced, "-e",
                  std::string("inject=") + call.syscalls + ":" +
                      (kill ? std::string("signal=KILL") : std::string("error=") + call.error) + ":when=" + call.when});
  ASSERT_NO_FATAL_FAILURE(start_traced(options, call.arguments));
  ASSERT_TRUE(edit_and_save());

  // The fault hit the call meant.
  const std::vector<std::string> lines = trace();
  const std::regex hit(call.line);
  const auto injected = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return std::regex_search(line, hit) && (kill || line.find("(INJECTED)") != std::string::npos);
  });
  ASSERT_NE(injected, lines.end()) << session.file_text("strace.log");

  const bool new_file_in_place = call.done_before_it || (kill && call.in_place_when_killed);
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(new_file_in_place ? edited : fixture)));
  expect_owner_and_mode_kept();

  if (kill) {
    ASSERT_TRUE(exited_with(128 + SIGKILL));
    EXPECT_NE(lines.back().find("killed by SIGKILL"), std::string::npos) << lines.back();
    // Only hidden temporaries, each whole, in the pattern the next save
    // clears away (see the order case).
    const std::set<std::string> left = other_names();
    ASSERT_EQ(left.size(), call.killed_leaves.size()) << ::testing::PrintToString(left);
    auto name = left.begin();
    for (const Leftover leftover : call.killed_leaves) {
      EXPECT_TRUE(std::regex_match(*name, std::regex(R"(\.party\.sav\.\d+\.\d+\.tmp)"))) << *name;
      EXPECT_TRUE(same_bytes(read_file_bytes(session.dir() / *name),
                             bytes_of(leftover == Leftover::kNewFile ? edited : fixture)))
          << *name;
      ++name;
    }
    return;
  }

  EXPECT_EQ(other_names(), std::set<std::string>{});
  if (new_file_in_place) {
    EXPECT_EQ(program_errors(), std::string("varnethil: party.sav: ") + call.reason + "\n");
    ASSERT_TRUE(exited_with(0));
    expect_terminal_given_back();
    return;
  }
  // The failure on the program's own screen; a key goes back to the menu,
  // and the program can still be left without saving.
  ASSERT_TRUE(session.wait_until([&] { return session.row_text(14) == call.reason; })) << session.capture_text();
  EXPECT_EQ(session.row_text(13), "Cannot create saved game file.");
  ASSERT_TRUE(back_from_save_failure());
  ASSERT_TRUE(quit_without_saving());
  ASSERT_TRUE(exited_with(0));
  expect_terminal_given_back();
  EXPECT_EQ(program_errors(), "");
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
  EXPECT_EQ(other_names(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EachCall, SaveCallFault, ::testing::ValuesIn(fault_cases()), [](const auto& info) {
  std::string name = std::string(info.param.call->name) + (info.param.fault == Fault::kError ? "Error" : "Kill");
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
});

class SignalDuringSave : public StraceCase, public ::testing::WithParamInterface<int> {};

// A signal that ends the program, sent while the new file's fsync is held
// up, waits until the file is in place: the program then ends by it, with
// the new file whole and no temporary left.
TEST_P(SignalDuringSave, WaitsUntilTheNewFileIsInPlace) {
  const int signal_number = GetParam();
  ASSERT_NO_FATAL_FAILURE(start_traced({"-e", "trace=fsync", "-e", "inject=fsync:delay_enter=1500000:when=1"}));
  const std::optional<pid_t> strace_pid = session.program_pid();
  ASSERT_TRUE(strace_pid);
  const std::optional<pid_t> program = traced_program(*strace_pid);
  ASSERT_TRUE(program);
  edited = fixture;
  edited.food.set(42);
  ASSERT_TRUE(change_food());
  ASSERT_TRUE(quit_to_question());
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_until([&] { return current_syscall(*program) == SYS_fsync; })) << "never reached fsync";
  ASSERT_EQ(::kill(*program, signal_number), 0);

  ASSERT_TRUE(exited_with(128 + signal_number));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited)));
  expect_owner_and_mode_kept();
  EXPECT_EQ(other_names(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SignalDuringSave, ::testing::Values(SIGQUIT, SIGUSR1, SIGTERM, SIGRTMIN + 1),
                         [](const auto& info) {
                           const char* name = ::sigabbrev_np(info.param);
                           return name != nullptr ? std::string(name) : "RTMIN" + std::to_string(info.param - SIGRTMIN);
                         });

// The index of the first trace line matching pattern, from `from` on.
std::optional<std::size_t> first_line(const std::vector<std::string>& lines, const std::string& pattern,
                                      std::size_t from = 0) {
  const std::regex wanted(pattern);
  for (std::size_t i = from; i < lines.size(); ++i)
    if (std::regex_search(lines[i], wanted)) return i;
  return std::nullopt;
}

// A whole save traced with each descriptor's file shown, a leftover of a
// killed save beside party.sav to start with.
TEST_F(StraceCase, TheSaveNeverWritesThePartyFileAndFlushesBeforeAndAfterItsRename) {
  const std::string leftover = ".party.sav." + std::to_string(finished_process()) + ".0.tmp";
  { std::ofstream(session.dir() / leftover) << "left by a killed save"; }
  ASSERT_NO_FATAL_FAILURE(start_traced({"-y", "-e",
                                        "trace=openat,write,pwrite64,fchown,fchmod,fsync,linkat,rename,renameat,"
                                        "renameat2,unlink,unlinkat,close"}));
  ASSERT_TRUE(edit_and_save());
  ASSERT_TRUE(exited_with(0));
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(edited)));
  expect_owner_and_mode_kept();
  EXPECT_EQ(other_names(), std::set<std::string>{});
  EXPECT_EQ(program_errors(), "");

  const std::vector<std::string> lines = trace();
  const std::string log = session.file_text("strace.log");
  for (const std::string& line : lines) {
    // Written only through a new file, never in place.
    if (line.starts_with("write(") || line.starts_with("pwrite64(")) {
      EXPECT_EQ(line.find("/party.sav>"), std::string::npos) << line;
    }
    if (line.starts_with("openat(") && line.find("\"party.sav\"") != std::string::npos) {
      EXPECT_TRUE(line.find("O_RDONLY") != std::string::npos && line.find("O_TRUNC") == std::string::npos) << line;
    }
  }
  const std::string directory = std::filesystem::canonical(session.dir()).string();
  const std::string leftover_pattern = std::regex_replace(leftover, std::regex(R"(\.)"), R"(\.)");
  const auto removed = first_line(lines, "^unlinkat\\(\\d+<" + directory + ">, \"" + leftover_pattern + "\"");
  const auto created = first_line(lines, R"(^openat\(\d+<[^>]*>, "\.", .*O_TMPFILE)");
  const auto written = first_line(lines, R"(^pwrite64\(\d+<[^>]*>\(deleted\))");
  const auto owned = first_line(lines, R"(^fchown\()");
  const auto moded = first_line(lines, R"(^fchmod\()");
  const auto file_flushed = first_line(lines, R"(^fsync\(\d+<[^>]*>\(deleted\)\))");
  const auto linked = first_line(lines, R"(^linkat\(AT_FDCWD[^,]*, "/proc/self/fd/)");
  const auto renamed = first_line(lines, R"(^renameat2?\(.*"party\.sav")");
  const auto directory_flushed = first_line(lines, "^fsync\\(\\d+<" + directory + ">\\)");
  ASSERT_TRUE(removed) << log;
  ASSERT_TRUE(created) << log;
  ASSERT_TRUE(written) << log;
  ASSERT_TRUE(owned) << log;
  ASSERT_TRUE(moded) << log;
  ASSERT_TRUE(file_flushed) << log;
  ASSERT_TRUE(linked) << log;
  ASSERT_TRUE(renamed) << log;
  ASSERT_TRUE(directory_flushed) << log;
  EXPECT_LT(*removed, *created) << log;
  EXPECT_LT(*created, *written) << log;
  EXPECT_LT(*written, *owned) << log;
  EXPECT_LT(*owned, *moded) << log;
  EXPECT_LT(*moded, *file_flushed) << log;
  EXPECT_LT(*file_flushed, *linked) << log;
  EXPECT_LT(*linked, *renamed) << log;
  EXPECT_LT(*renamed, *directory_flushed) << log;
}

// --set meets the same I/O errors at its last look (under -P party.sav: the
// load's two opens and its read, the comparison, then the last look) and
// says so, writing nothing.
TEST_F(StraceCase, SetReportsAnIoErrorAtItsLastLookAsOne) {
  const std::string dir = session.dir().string();
  for (const char* fault : {"openat:error=EIO:when=4", "pread64:error=EIO:when=3"}) {
    SCOPED_TRACE(fault);
    write_party_file(party_path(), fixture);
    const int status =
        std::system(("cd " + dir + " && strace -o strace.log -P party.sav -e trace=openat,pread64 -e inject=" + fault +
                     " " + VARNETHIL_PROGRAM + " -s supplies.food=3 2>stderr.txt")
                        .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(program_errors(), "varnethil: party.sav: cannot read party.sav: Input/output error\n");
    EXPECT_NE(session.file_text("strace.log").find("(INJECTED)"), std::string::npos) << session.file_text("strace.log");
    EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
    EXPECT_EQ(other_names(), std::set<std::string>{});
  }
}

// A party.sav that opens but cannot be read is one that cannot be opened.
TEST_F(StraceCase, AFailingReadAtStartCannotOpenTheFile) {
  session.set_program_launcher({"strace", "-o", "strace.log", "-P", "party.sav", "-e", "trace=read,pread64", "-e",
                                "inject=read,pread64:error=EIO"});
  write_party_file(party_path(), fixture);
  session.set_program_setup("exec 2>stderr.txt");
  session.start_program();
  ASSERT_TRUE(exited_with(1));
  expect_terminal_given_back();
  EXPECT_TRUE(session.wait_for_text("Cannot open saved game file.")) << session.capture_text();
  EXPECT_NE(session.file_text("strace.log").find("(INJECTED)"), std::string::npos) << session.file_text("strace.log");
  EXPECT_TRUE(same_bytes(party_file_bytes(), bytes_of(fixture)));
}

}  // namespace
}  // namespace varnethil::e2e
