// The command line as a script uses it: the README's examples run through
// bash exactly as written there, the backups each CONTROL makes through the
// real save, and --print and --set with no terminal at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/party_fixture.h"
#include "e2e/program_run.h"
#include "support/case_name.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;

class Scripting : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnethil-scripting-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A bash script in the scratch directory, the program as "$VARNETHIL"
  // and also as varnethil on the PATH, as an installed one would be, with
  // make_party beside it.
  ProgramRun bash(const std::string& script) {
    const std::string path = fs::path(VARNETHIL_PROGRAM).parent_path().string();
    return run_command(dir_, {"bash", "-c", "PATH=" + path + ":$PATH; " + script}, Input::kNoTerminal);
  }
  std::string printed(const std::string& name) { return run_program(dir_, {"-p", name}, Input::kNoTerminal).out; }

  std::set<std::string> names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
    return names;
  }

  fs::path dir_;
};

// A party whose players differ from the sample's, so the two saves differ.
PartyImage second_party() {
  PartyImage image = sample_party();
  for (int i = 0; i < kPlayerCount; ++i) image.players[i] = sample_party().players[kPlayerCount - 1 - i];
  image.gold.set(17);
  return image;
}

// The README's three examples, verbatim from its Scripting section.
std::vector<std::string> readme_examples() {
  std::ifstream readme(VARNETHIL_README);
  std::string line;
  bool in_section = false;
  bool in_code = false;
  std::vector<std::string> examples;
  while (std::getline(readme, line)) {
    if (line.starts_with("## ")) in_section = line == "## Scripting";
    if (!in_section) continue;
    if (line.starts_with("```")) {
      in_code = !in_code;
    } else if (in_code && !line.empty() && !line.starts_with("#")) {
      examples.push_back(line);
    }
  }
  return examples;
}

TEST_F(Scripting, TheReadmeExamplesDoWhatTheySay) {
  const std::vector<std::string> examples = readme_examples();
  ASSERT_EQ(examples.size(), 3u) << "the README's Scripting section shows three commands";

  write_party_file(dir_ / "a.sav", sample_party());
  write_party_file(dir_ / "b.sav", second_party());
  // Diff two saves: the players and the gold differ, and diff says so.
  const ProgramRun diff = bash(examples[0]);
  EXPECT_EQ(diff.status, 1) << diff.err;
  EXPECT_NE(diff.out.find("> supplies.gold=17"), std::string::npos) << diff.out;
  EXPECT_NE(diff.out.find("< player.1.name="), std::string::npos) << diff.out;

  // Copy one party onto another.
  const ProgramRun copy = bash(examples[1]);
  EXPECT_EQ(copy.status, 0) << copy.err;
  EXPECT_EQ(copy.err, "");
  EXPECT_EQ(printed("b.sav"), printed("a.sav"));

  // Give everyone 99 strength (in party.sav of the current directory).
  write_party_file(dir_ / "party.sav", sample_party());
  const ProgramRun strength = bash(examples[2]);
  EXPECT_EQ(strength.status, 0) << strength.err;
  const std::string after = printed("party.sav");
  for (int player = 1; player <= kPlayerCount; ++player) {
    EXPECT_NE(after.find("player." + std::to_string(player) + ".strength=99\n"), std::string::npos) << player;
  }
}

TEST_F(Scripting, PrintAndSetNeedNoTerminalAtAll) {
  write_party_file(dir_ / "party.sav", sample_party());
  // No TERM, no controlling terminal, stdin closed.
  const ProgramRun print = bash("env -u TERM setsid -w varnethil -p <&-");
  EXPECT_EQ(print.status, 0) << print.err;
  EXPECT_EQ(print.out, printed("party.sav"));
  EXPECT_TRUE(print.out.starts_with("player.1.name=")) << print.out;
  const ProgramRun set = bash("env -u TERM setsid -w varnethil -s supplies.gold=42 <&-");
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(set.out, "");
  EXPECT_NE(printed("party.sav").find("supplies.gold=42\n"), std::string::npos);
}

TEST_F(Scripting, TheGetoptFormsReachTheProgram) {
  write_party_file(dir_ / "party.sav", sample_party());
  write_party_file(dir_ / "-odd.sav", second_party());
  const std::string own = printed("party.sav");
  struct Form {
    std::vector<std::string> arguments;
    std::string out;  // "<own>" for the print of party.sav
    int status;
  };
  const Form forms[] = {
      {{"--vers"}, "varnethil 1.0.0\n", 0},
      {{"-bp"}, "<own>", 0},
      {{"party.sav", "--pr"}, "<own>", 0},
      {{"--print", "--", "-odd.sav"}, printed("./-odd.sav"), 0},
      {{"-p", "party.sav", "-odd.sav"}, "", 2},
      {{"--set=supplies.gold=5", "--print"}, "", 2},
      {{"-g", "supplies.go*", "--", "-odd.sav"}, "supplies.gold=17\n", 0},
      {{"--get=sup*.gold", "-p", "./-odd.sav"}, "supplies.gold=17\n", 0},
      {{"-g", "nothing*"}, "", 2},
  };
  for (const Form& form : forms) {
    std::string shown;
    for (const std::string& argument : form.arguments) shown += "[" + argument + "] ";
    SCOPED_TRACE(shown);
    const ProgramRun run = run_program(dir_, form.arguments, Input::kNoTerminal);
    EXPECT_EQ(run.status, form.status) << run.err;
    EXPECT_EQ(run.out, form.out == "<own>" ? own : form.out);
  }
}

// Input that never ends a line: refused once a line is longer than any
// assignment needs, before memory runs short. The sanitizers reserve more
// address space than any limit here allows, so their build runs it unlimited.
TEST_F(Scripting, SetFromAnEndlessLineIsAUsageErrorWithinLittleMemory) {
  write_party_file(dir_ / "party.sav", sample_party());
  const std::vector<std::uint8_t> before = read_file_bytes(dir_ / "party.sav");
#ifdef VARNETHIL_SANITIZED
  const std::string limit;
#else
  const std::string limit = "prlimit --as=" + std::to_string(32 << 20) + " ";
#endif
  struct Endless {
    std::string before, after;  // around the command
    const char* shown;          // the file as the message names it
  };
  const Endless inputs[] = {
      {"", " --set-from /dev/zero", "/dev/zero"},
      {"", " --set-from - </dev/zero", "-"},
      {"yes x | tr -d '\\n' | ", " --set-from -", "-"},
  };
  for (const Endless& input : inputs) {
    const std::string command = input.before + limit + "varnethil -s supplies.food=3" + input.after;
    SCOPED_TRACE(command);
    const ProgramRun run = bash(command);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err, std::string("varnethil: ") + input.shown +
                           ":1: line too long\nTry 'varnethil --help' for more information.\n");
    EXPECT_EQ(read_file_bytes(dir_ / "party.sav"), before);
  }
}

// A long input of lines that are all good is read a line at a time: 100 MiB
// of them (one food line over and over, then a different food), which whole
// and split into lines would take several times that, is set within the
// same 32 MiB of address space. Under the sanitizers, which run unlimited
// and slowly, 10 MiB.
TEST_F(Scripting, SetFromALongInputOfGoodLinesKeepsWithinLittleMemory) {
  write_party_file(dir_ / "party.sav", sample_party());
#ifdef VARNETHIL_SANITIZED
  const std::string limit;
  const char* megabytes = "10";
#else
  const std::string limit = "prlimit --as=" + std::to_string(32 << 20) + " ";
  const char* megabytes = "100";
#endif
  const ProgramRun run = bash(std::string("{ yes supplies.food=3 | head -c ") + megabytes +
                              "M; echo supplies.food=4; } | " + limit + "varnethil --set-from -");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(printed("party.sav").find("supplies.food=4\n"), std::string::npos);
}

// make_party reads its options with the same parser.
TEST_F(Scripting, MakePartyTakesTheSameForms) {
  const ProgramRun odd_name = bash("make_party --al -- -odd.sav && make_party --pl=3 --odd-sex plain.sav");
  EXPECT_EQ(odd_name.status, 0) << odd_name.err;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "-odd.sav"));
  EXPECT_NE(printed("plain.sav").find("player.3.sex=\\x00\n"), std::string::npos) << printed("plain.sav");
  const ProgramRun wrong = bash("make_party --length");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err,
            "make_party: option '--length' requires an argument\n"
            "Try 'make_party --help' for more information.\n");
}

// The backup a --set makes, through the real save, for each way of asking.
struct BackupCase {
  const char* what;
  std::string command;                // the options and variables before the set
  std::vector<std::string> existing;  // backups there beforehand
  const char* made;                   // the new backup's name, or nullptr for none
};
void PrintTo(const BackupCase& c, std::ostream* out) { *out << c.what; }

const BackupCase kBackupCases[] = {
    {"no option", "varnethil", {}, nullptr},
    {"no option with VERSION_CONTROL", "VERSION_CONTROL=t varnethil", {}, nullptr},
    {"-b", "varnethil -b", {}, "party.sav~"},
    {"-b where numbered ones exist", "varnethil -b", {"party.sav.~1~"}, "party.sav.~2~"},
    {"--backup with VERSION_CONTROL", "VERSION_CONTROL=numbered varnethil --backup", {}, "party.sav.~1~"},
    {"--backup=t", "varnethil --backup=t", {"party.sav.~1~", "party.sav.~2~"}, "party.sav.~3~"},
    {"--backup=nil", "varnethil --backup=nil", {}, "party.sav~"},
    {"--backup=never over VERSION_CONTROL", "VERSION_CONTROL=t varnethil --backup=never", {}, "party.sav~"},
    {"--backup= alone", "varnethil --backup=", {}, "party.sav~"},
    {"--backup= with VERSION_CONTROL", "VERSION_CONTROL=t varnethil --backup=", {}, "party.sav.~1~"},
    {"--backup=none", "varnethil --backup=none -S .bak", {}, nullptr},
    {"-S alone", "varnethil -S .bak", {}, "party.sav.bak"},
    {"--suffix=", "varnethil --backup=simple --suffix=", {}, "party.sav~"},
    {"SIMPLE_BACKUP_SUFFIX", "SIMPLE_BACKUP_SUFFIX=.old varnethil --backup=simple", {}, "party.sav.old"},
    {"a suffix holding /", "varnethil --backup=simple -S x/y", {}, "party.sav~"},
};

class Backups : public Scripting, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(Backups, KeepTheOldPartyUnderTheirName) {
  const BackupCase& c = GetParam();
  const PartyImage old_party = sample_party();
  write_party_file(dir_ / "party.sav", old_party);
  for (const std::string& name : c.existing) write_party_file(dir_ / name, second_party());
  std::set<std::string> expected = names();
  if (c.made != nullptr) expected.insert(c.made);

  const ProgramRun run = bash(c.command + " -s supplies.gold=42");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(names(), expected);
  if (c.made != nullptr) {
    const std::vector<std::uint8_t> backup = read_file_bytes(dir_ / c.made);
    EXPECT_TRUE(backup == std::vector<std::uint8_t>(old_party.data(), old_party.data() + kPartyFileSize));
  }
  EXPECT_NE(printed("party.sav").find("supplies.gold=42\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EachWay, Backups, ::testing::ValuesIn(kBackupCases),
                         [](const auto& info) { return testing::case_name(info.param.what); });

// The number a numbered backup takes, beside the one cp takes for a file
// with the same backups in the same directory: digits without a limit.
TEST_F(Scripting, BackupNumbersCountAsCpCountsThem) {
  struct NumberCase {
    const char* control;
    std::vector<std::string> present;  // the numbers of the backups there
  };
  const NumberCase cases[] = {
      {"numbered", {"2147483647"}},
      {"numbered", {"999999999999"}},
      {"existing", {"999999999999"}},
      {"numbered", {"99999999999999999999999", "100000000000000000000", "7"}},
      {"numbered", {"0", "04", "-3", "3a", "9"}},
      {"existing", {"0", "04"}},
  };
  write_party_file(dir_ / "copy.sav", second_party());
  for (const NumberCase& c : cases) {
    std::string shown = c.control;
    for (const std::string& number : c.present) shown += " " + number;
    SCOPED_TRACE(shown);
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != "copy.sav") fs::remove(entry.path());
    write_party_file(dir_ / "party.sav", sample_party());
    write_party_file(dir_ / "other.sav", sample_party());
    for (const std::string& number : c.present) {
      write_party_file(dir_ / ("party.sav.~" + number + "~"), second_party());
      write_party_file(dir_ / ("other.sav.~" + number + "~"), second_party());
    }
    const std::set<std::string> before = names();
    const ProgramRun cp = bash(std::string("cp --backup=") + c.control + " copy.sav other.sav");
    ASSERT_EQ(cp.status, 0) << cp.err;
    const ProgramRun set = bash(std::string("varnethil --backup=") + c.control + " -s supplies.gold=42");
    ASSERT_EQ(set.status, 0) << set.err;
    std::set<std::string> made;
    for (const std::string& name : names())
      if (!before.contains(name)) made.insert(name);
    std::set<std::string> expected;
    for (const std::string& name : made)
      if (name.starts_with("other.sav")) expected.insert("party.sav" + name.substr(9));
    ASSERT_EQ(expected.size(), 1u) << "cp made no backup";
    expected.insert(made.begin(), made.end());
    EXPECT_EQ(made, expected) << "cp and the program made different backups";
  }
}

TEST_F(Scripting, ABadVersionControlIsAUsageErrorOnlyWhenBackupsAreOn) {
  write_party_file(dir_ / "party.sav", sample_party());
  const ProgramRun off = bash("VERSION_CONTROL=foo varnethil -s supplies.gold=42");
  EXPECT_EQ(off.status, 0) << off.err;
  const ProgramRun on = bash("VERSION_CONTROL=foo varnethil -b -s supplies.gold=43");
  EXPECT_EQ(on.status, 2);
  EXPECT_EQ(on.err,
            "varnethil: invalid argument 'foo' for '$VERSION_CONTROL'\n"
            "Valid arguments are:\n"
            "  - 'none', 'off'\n"
            "  - 'simple', 'never'\n"
            "  - 'existing', 'nil'\n"
            "  - 'numbered', 't'\n"
            "Try 'varnethil --help' for more information.\n");
  EXPECT_NE(printed("party.sav").find("supplies.gold=42\n"), std::string::npos) << "the usage error wrote";
}

}  // namespace
}  // namespace varnethil::e2e
