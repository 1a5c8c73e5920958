// The command line: which action each argument list asks for, the GNU
// usage errors, the backup options with their two variables, and the texts
// answered without a terminal.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace varnethil {
namespace {

using Environment = std::map<std::string, std::string>;

// Records the variables read, so a test can tell that one was not.
struct FakeEnvironment {
  // A name absent here is unset, while one mapped to an empty string is set but empty; the backup
  // cases use both.
  Environment values;
  std::vector<std::string> read;
  // The function returned holds this object's address, so the object has to outlive it. The
  // pointers it hands out point into the strings of values and last only while those stay
  // unchanged.
  EnvironmentLookup lookup() {
    return [this](const char* name) -> const char* {
      // Recorded before the search, so a variable that is looked up but unset still counts as
      // read: -b with an empty environment is expected to read two names.
      read.emplace_back(name);
      const auto found = values.find(name);
      return found == values.end() ? nullptr : found->second.c_str();
    };
  }
};

// Parses against a made-up environment, so the variables of the machine running the tests do not
// reach the parser through the lookup. The record of reads is gone when this returns; a test that
// needs it makes its own FakeEnvironment.
CommandLine parse(const std::vector<std::string>& arguments, const Environment& environment = {}) {
  FakeEnvironment fake{environment, {}};
  return parse_command_line(arguments, fake.lookup());
}

// The brackets keep an empty argument visible in a failure message: "-S" and "" give "[-S] [] ".
std::string shown(const std::vector<std::string>& arguments) {
  std::string text;
  for (const std::string& argument : arguments) text += "[" + argument + "] ";
  return text;
}

struct ActionCase {
  std::vector<std::string> arguments;
  CommandAction action;
  std::string path;  // for the actions that read a file
};

// An option's value is the rest of its word if there is any, else the next argument: -sx=1 and -s
// x=1 carry the same assignment. A long option ends at its first '=', so --set=x=1 carries x=1. In
// a bundle the last letter may take the next argument, as g does in -bg supplies.gold. A path left
// out becomes ".", but an empty one that was given stays empty. Of help and version, help wins in
// either order.
const ActionCase kActionCases[] = {
    {{}, CommandAction::kEdit, "."},
    {{"saves"}, CommandAction::kEdit, "saves"},
    {{"-"}, CommandAction::kEdit, "-"},
    {{""}, CommandAction::kEdit, ""},
    {{"--", "-odd-name.sav"}, CommandAction::kEdit, "-odd-name.sav"},
    {{"--", "--help"}, CommandAction::kEdit, "--help"},
    {{"--", "--"}, CommandAction::kEdit, "--"},
    {{"-p"}, CommandAction::kPrint, "."},
    {{"--print", "a.sav"}, CommandAction::kPrint, "a.sav"},
    {{"a.sav", "--pr"}, CommandAction::kPrint, "a.sav"},  // after the operand, abbreviated
    {{"-bp", "a.sav"}, CommandAction::kPrint, "a.sav"},   // bundled
    {{"-p", "--", "-a.sav"}, CommandAction::kPrint, "-a.sav"},
    {{"-g", "supplies.*"}, CommandAction::kPrint, "."},
    {{"a.sav", "--get=player.1.name", "-p"}, CommandAction::kPrint, "a.sav"},
    {{"-bg", "supplies.gold", "-S", "x"}, CommandAction::kPrint, "."},
    {{"-s", "x=1"}, CommandAction::kSet, "."},
    {{"-sx=1", "b.sav"}, CommandAction::kSet, "b.sav"},
    {{"--set=x=1"}, CommandAction::kSet, "."},
    {{"--set-from", "-"}, CommandAction::kSet, "."},
    {{"-h"}, CommandAction::kHelp, ""},
    {{"--help"}, CommandAction::kHelp, ""},
    {{"--he"}, CommandAction::kHelp, ""},
    {{"saves", "--help"}, CommandAction::kHelp, ""},
    {{"-V"}, CommandAction::kVersion, ""},
    {{"--vers"}, CommandAction::kVersion, ""},
    {{"-hV"}, CommandAction::kHelp, ""},
    {{"--version", "--help"}, CommandAction::kHelp, ""},
    // Help and version win over a usage error before "--".
    {{"-x", "--help"}, CommandAction::kHelp, ""},
    {{"a", "b", "-V"}, CommandAction::kVersion, ""},
    {{"--backup=bad", "-V"}, CommandAction::kVersion, ""},
    {{"-p", "-s", "a=1", "-h"}, CommandAction::kHelp, ""},
};

TEST(CommandLine, EachArgumentListAsksForItsAction) {
  for (const ActionCase& c : kActionCases) {
    SCOPED_TRACE(shown(c.arguments));
    const CommandLine command = parse(c.arguments);
    // The problem is printed on a mismatch, since it tells why a line that should have parsed was
    // refused.
    EXPECT_EQ(command.action, c.action) << command.problem;
    if (c.action == CommandAction::kEdit || c.action == CommandAction::kPrint || c.action == CommandAction::kSet) {
      EXPECT_EQ(command.path, c.path);
    }
  }
}

// A --get asks for the print by itself, without -p, and the separate, long and attached forms all
// add to one list in the order given.
TEST(CommandLine, GetsKeepTheirPatternsForThePrint) {
  // These patterns have to match real fields: one that matches nothing makes the whole line a
  // usage error, as wepons.* does in kErrorCases.
  const CommandLine command = parse({"-g", "player.1.*", "--get", "supplies.gold", "-gquest.*"});
  ASSERT_EQ(command.action, CommandAction::kPrint) << command.problem;
  EXPECT_EQ(command.gets, (std::vector<std::string>{"player.1.*", "supplies.gold", "quest.*"}));
  EXPECT_TRUE(parse({"-p"}).gets.empty());
}

TEST(CommandLine, AnySizeIsOffUnlessGivenForTheScreensAndForSet) {
  const std::pair<std::vector<std::string>, bool> cases[] = {
      {{}, false},
      {{"--any-size"}, true},
      {{"a.sav", "--any"}, true},
      {{"-s", "x=1", "--any-size", "b.sav"}, true},
      {{"-s", "x=1"}, false},
  };
  for (const auto& [arguments, any_size] : cases) {
    SCOPED_TRACE(shown(arguments));
    const CommandLine command = parse(arguments);
    // Checked first because a refused line could leave any_size false and so pass the rows that
    // expect false.
    EXPECT_NE(command.action, CommandAction::kUsageError) << command.problem;
    EXPECT_EQ(command.any_size, any_size);
  }
  // The option is a plain switch, so giving it a value is an error and not another way to turn it
  // on.
  EXPECT_EQ(parse({"--any-size=yes"}).action, CommandAction::kUsageError);
}

// Assignments and files share one list, so a file given between two assignments keeps its place
// there. The texts are stored as typed, and the names are not looked up at this point: a=1 is
// accepted here, unlike a --get pattern that matches nothing. --set is taken exactly although it
// also begins --set-from, while --set-f is long enough to mean only the latter.
TEST(CommandLine, SetsKeepTheirCommandLineOrder) {
  const CommandLine command = parse({"-s", "a=1", "--set-from", "f", "x.sav", "--set", "b=2", "-sc=3", "--set-f=-"});
  ASSERT_EQ(command.action, CommandAction::kSet);
  const std::vector<std::pair<SetSource::Kind, std::string>> expected = {
      {SetSource::Kind::kAssignment, "a=1"}, {SetSource::Kind::kFile, "f"}, {SetSource::Kind::kAssignment, "b=2"},
      {SetSource::Kind::kAssignment, "c=3"}, {SetSource::Kind::kFile, "-"},
  };
  // Stops the test on a wrong count, as the loop below indexes command.sets by the size of
  // expected.
  ASSERT_EQ(command.sets.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(command.sets[i].kind, expected[i].first) << i;
    EXPECT_EQ(command.sets[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(command.path, "x.sav");
}

struct ErrorCase {
  std::vector<std::string> arguments;
  std::string problem;
};

// An abbreviation that was resolved is reported by its full name, so --pr=a.sav is told about
// '--print', while an ambiguous one is repeated as typed, value included. A cut argument fills 40
// columns with its quotes and dots: an opening quote, "--", 33 letters, a closing quote and "..."
// make 1 + 2 + 33 + 1 + 3. With an escape the opening $' and the \e take two columns apiece, which
// leaves 30 letters: 2 + 2 + 2 + 30 + 1 + 3.
const ErrorCase kErrorCases[] = {
    {{"--x"}, "unrecognized option '--x'"},
    {{"--colour=blue"}, "unrecognized option '--colour=blue'"},
    {{"-x"}, "invalid option -- 'x'"},
    {{"-bx"}, "invalid option -- 'x'"},
    {{"--bogus", "-y"}, "unrecognized option '--bogus'"},  // the first one
    {{"--help=yes"}, "option '--help' doesn't allow an argument"},
    {{"--pr=a.sav"}, "option '--print' doesn't allow an argument"},
    {{"--s"}, "option '--s' is ambiguous; possibilities: '--set' '--set-from' '--suffix'"},
    {{"--se=a"}, "option '--se=a' is ambiguous; possibilities: '--set' '--set-from'"},
    {{"-s"}, "option requires an argument -- 's'"},
    {{"-bS"}, "option requires an argument -- 'S'"},
    {{"--set"}, "option '--set' requires an argument"},
    {{"--suf"}, "option '--suffix' requires an argument"},
    {{"a", "b"}, "extra operand 'b'"},
    {{"a", "--", "b"}, "extra operand 'b'"},
    {{"-p", "a", "b"}, "extra operand 'b'"},
    // After "--" an option is a name, so it cannot win.
    {{"--", "a", "--help"}, "extra operand '--help'"},
    {{"-p", "-s", "a=1"}, "--print cannot be used with --set or --set-from"},
    {{"--set-from=f", "--print"}, "--print cannot be used with --set or --set-from"},
    {{"-g", "supplies.gold", "-s", "a=1"}, "--get cannot be used with --set or --set-from"},
    {{"--set-from=f", "--get=*"}, "--get cannot be used with --set or --set-from"},
    {{"-g"}, "option requires an argument -- 'g'"},
    {{"-g", "*", "-g", "wepons.*"},
     "no field matches 'wepons.*'; did you mean 'weapons.*'? (FIELDS in varnethil(1) lists every name)"},
    {{"-g", "player.9.name"}, "player.9.name: players are numbered 1-8 (FIELDS in varnethil(1) lists every name)"},
    // The user's text, quoted and cut: nothing reaches the terminal raw.
    {{"--\x1b]2;owned\x07"}, "unrecognized option $'--\\e]2;owned\\x07'"},
    {{"-\x1b"}, "invalid option -- $'\\e'"},
    {{"--it's"}, "unrecognized option $'--it\\'s'"},
    {{"a", "b\nc"}, "extra operand $'b\\nc'"},
    {{"--" + std::string(60, 'a')}, "unrecognized option '--" + std::string(33, 'a') + "'..."},
    {{"--\x1b" + std::string(60, 'a')}, "unrecognized option $'--\\e" + std::string(30, 'a') + "'..."},
};

TEST(CommandLine, UsageErrorsTakeTheGnuWording) {
  // The locale belongs to the whole process, so it is set here and the result does not hang on
  // which test ran before.
  std::setlocale(LC_CTYPE, "C");
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(shown(c.arguments));
    const CommandLine command = parse(c.arguments);
    EXPECT_EQ(command.action, CommandAction::kUsageError);
    EXPECT_EQ(command.problem, c.problem);
  }
}

TEST(CommandLine, ACutArgumentTakesFortyColumnsAtMost) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  // Two-byte characters: cut between characters, never inside one.
  std::string umlauts;
  // 50 characters are 50 columns but 100 bytes, so a cut that counted bytes would keep fewer
  // characters than one that counts columns.
  for (int i = 0; i < 50; ++i) umlauts += "\xc3\xbc";
  // "a" takes the one operand allowed, which makes the long name the extra one that the message
  // quotes.
  const CommandLine command = parse({"a", umlauts});
  std::string expected = "extra operand '";
  // 35 characters, two quotes and three dots make the 40 columns; the words before the quote are
  // not counted.
  for (int i = 0; i < 35; ++i) expected += "\xc3\xbc";
  EXPECT_EQ(command.problem, expected + "'...");
  // Puts back the locale for tests that run later in this process. The check above is an EXPECT,
  // so this line is reached even when it fails.
  std::setlocale(LC_CTYPE, "C");
}

// The backup options, with the variables they read and the policy they give.
struct BackupCase {
  std::vector<std::string> arguments;
  Environment environment;
  BackupControl control;
  std::string suffix;
  std::vector<std::string> read;  // the variables looked up, in order
};

// A variable is looked up only where the options leave its question open: --backup=simple leaves
// the suffix, -S .bak leaves the control, and -S .bak with --backup=none leaves neither. An empty
// --backup= counts as no control and even drops an earlier one, while a bare --backup keeps it. An
// empty -S still counts as given: it falls back to "~" without reading SIMPLE_BACKUP_SUFFIX.
// Abbreviations need enough letters to be told apart: no is none, ne is never, ni is nil and nu is
// numbered.
const BackupCase kBackupCases[] = {
    {{}, {{"VERSION_CONTROL", "numbered"}, {"SIMPLE_BACKUP_SUFFIX", ".old"}}, BackupControl::kNone, "~", {}},
    {{"-b"}, {}, BackupControl::kExisting, "~", {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup"}, {}, BackupControl::kExisting, "~", {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=none"}, {}, BackupControl::kNone, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=off"}, {}, BackupControl::kNone, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=simple"}, {}, BackupControl::kSimple, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=never"}, {}, BackupControl::kSimple, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=existing"}, {}, BackupControl::kExisting, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=nil"}, {}, BackupControl::kExisting, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=numbered"}, {}, BackupControl::kNumbered, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=t"}, {}, BackupControl::kNumbered, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    // Unique abbreviations.
    {{"--backup=no"}, {}, BackupControl::kNone, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=of"}, {}, BackupControl::kNone, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=s"}, {}, BackupControl::kSimple, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=ne"}, {}, BackupControl::kSimple, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=e"}, {}, BackupControl::kExisting, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=ni"}, {}, BackupControl::kExisting, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=nu"}, {}, BackupControl::kNumbered, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--b=num"}, {}, BackupControl::kNumbered, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    // The last CONTROL wins, and a CONTROL wins over VERSION_CONTROL.
    {{"--backup=t", "--backup=simple"}, {}, BackupControl::kSimple, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=simple"}, {{"VERSION_CONTROL", "bad"}}, BackupControl::kSimple, "~", {"SIMPLE_BACKUP_SUFFIX"}},
    {{"-b"}, {{"VERSION_CONTROL", "t"}}, BackupControl::kNumbered, "~", {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"-b"}, {{"VERSION_CONTROL", "nev"}}, BackupControl::kSimple, "~", {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"-b"}, {{"VERSION_CONTROL", ""}}, BackupControl::kExisting, "~", {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    // An empty CONTROL is none given, as for cp: VERSION_CONTROL decides.
    {{"--backup="}, {}, BackupControl::kExisting, "~", {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup="},
     {{"VERSION_CONTROL", "t"}},
     BackupControl::kNumbered,
     "~",
     {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=simple", "--backup="},
     {{"VERSION_CONTROL", "t"}},
     BackupControl::kNumbered,
     "~",
     {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"--backup=simple", "--backup"},
     {{"VERSION_CONTROL", "t"}},
     BackupControl::kSimple,
     "~",
     {"SIMPLE_BACKUP_SUFFIX"}},
    {{"-p", "--backup="}, {{"VERSION_CONTROL", "bad"}}, BackupControl::kNone, "~", {}},
    // -S alone turns backups on; a suffix wins over SIMPLE_BACKUP_SUFFIX.
    {{"-S", ".bak"}, {}, BackupControl::kExisting, ".bak", {"VERSION_CONTROL"}},
    {{"--suffix=.bak"}, {{"SIMPLE_BACKUP_SUFFIX", ".old"}}, BackupControl::kExisting, ".bak", {"VERSION_CONTROL"}},
    {{"-b"},
     {{"SIMPLE_BACKUP_SUFFIX", ".old"}},
     BackupControl::kExisting,
     ".old",
     {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"-S", ".bak", "--backup=none"}, {}, BackupControl::kNone, ".bak", {}},
    // An empty suffix, or one holding '/', is "~".
    {{"-S", ""}, {}, BackupControl::kExisting, "~", {"VERSION_CONTROL"}},
    {{"-S", "a/b"}, {}, BackupControl::kExisting, "~", {"VERSION_CONTROL"}},
    {{"-b"},
     {{"SIMPLE_BACKUP_SUFFIX", ""}},
     BackupControl::kExisting,
     "~",
     {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    {{"-b"},
     {{"SIMPLE_BACKUP_SUFFIX", "/x"}},
     BackupControl::kExisting,
     "~",
     {"VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX"}},
    // With --print nothing is saved: no variable is read.
    {{"-p", "-b", "-S", "x"}, {{"VERSION_CONTROL", "bad"}}, BackupControl::kNone, "~", {}},
};

TEST(CommandLine, BackupOptionsGiveThePolicyAndReadTheVariablesOnlyWhenOn) {
  for (const BackupCase& c : kBackupCases) {
    SCOPED_TRACE(shown(c.arguments));
    FakeEnvironment fake{c.environment, {}};
    const CommandLine command = parse_command_line(c.arguments, fake.lookup());
    // The rows with -p and a bad VERSION_CONTROL depend on this: the value is never read there, so
    // it must not turn into a usage error.
    ASSERT_NE(command.action, CommandAction::kUsageError) << command.problem;
    EXPECT_EQ(command.backup.control, c.control);
    EXPECT_EQ(command.backup.suffix, c.suffix);
    // Only the two backup variables count: nothing else is looked up here.
    std::vector<std::string> read;
    for (const std::string& name : fake.read) {
      if (name == "VERSION_CONTROL" || name == "SIMPLE_BACKUP_SUFFIX") read.push_back(name);
    }
    // Both lists are sorted, so the order of the lookups does not count, but their number does: a
    // variable read twice would make this list longer than the expected one.
    std::sort(read.begin(), read.end());
    std::vector<std::string> expected = c.read;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
  }
}

// Has no newline at its end, so a test that expects text after it adds one. The two words on a
// line stand for the same control, and an abbreviation is accepted only if it leads to one word.
const char* const kValidList =
    "Valid arguments are:\n"
    "  - 'none', 'off'\n"
    "  - 'simple', 'never'\n"
    "  - 'existing', 'nil'\n"
    "  - 'numbered', 't'";

struct BadControlCase {
  std::vector<std::string> arguments;
  Environment environment;
  std::string first_line;
};

// The end of the message tells where the value came from: 'backup type' for the option,
// '$VERSION_CONTROL' for the variable. n is ambiguous because it begins none, never, nil and
// numbered, and nonex is invalid because a longer word is no abbreviation. A bad value given to
// --backup is refused even with -p, although a bad variable is ignored there. In the last row -S
// alone turns backups on, and so the variable is read.
const BadControlCase kBadControlCases[] = {
    {{"--backup=foo"}, {}, "invalid argument 'foo' for 'backup type'"},
    {{"--backup=n"}, {}, "ambiguous argument 'n' for 'backup type'"},
    {{"--backup=nonex"}, {}, "invalid argument 'nonex' for 'backup type'"},
    {{"--backup=\x1b[2J"}, {}, "invalid argument $'\\e[2J' for 'backup type'"},
    {{"-p", "--backup=foo"}, {}, "invalid argument 'foo' for 'backup type'"},
    {{"-b"}, {{"VERSION_CONTROL", "foo"}}, "invalid argument 'foo' for '$VERSION_CONTROL'"},
    {{"--backup"}, {{"VERSION_CONTROL", "n"}}, "ambiguous argument 'n' for '$VERSION_CONTROL'"},
    {{"-S", "~"}, {{"VERSION_CONTROL", "foo"}}, "invalid argument 'foo' for '$VERSION_CONTROL'"},
};

TEST(CommandLine, ABadControlListsTheValidOnes) {
  std::setlocale(LC_CTYPE, "C");
  for (const BadControlCase& c : kBadControlCases) {
    SCOPED_TRACE(shown(c.arguments));
    const CommandLine command = parse(c.arguments, c.environment);
    EXPECT_EQ(command.action, CommandAction::kUsageError);
    // The problem holds several lines here: the message itself, then the list with no newline
    // after it.
    EXPECT_EQ(command.problem, c.first_line + "\n" + kValidList);
  }
}

// What answer_command_line writes to out and err, and its status.
struct Answer {
  // Stays empty when the caller passed its own stream, which is closed without being read back.
  std::string out;
  std::string err;
  int status;
};

// Parses the arguments with an empty environment and lets answer_command_line write to temporary
// files, which are then read back. A stream passed as out is used in place of the first file and
// is closed here, so the caller must not use or close it afterwards.
Answer answer(const std::vector<std::string>& arguments, std::FILE* out = nullptr) {
  std::FILE* own_out = out != nullptr ? out : std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = answer_command_line(parse(arguments), own_out, err);
  auto text = [](std::FILE* file) {
    std::string text;
    // A stream open for both writing and reading needs a flush or a repositioning between the two;
    // the rewind does this and goes back to the first byte.
    std::rewind(file);
    // c is an int so that EOF stays distinct from a byte of value 0xFF; only then is it narrowed
    // to a char.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  };
  // The status was taken before this point, since both streams are closed here. A braced list is
  // evaluated from left to right, so out is dealt with before err.
  return Answer{out != nullptr ? (std::fclose(out), std::string()) : text(own_out), text(err), status};
}

TEST(CommandLine, AnswersGoToTheirStreamWithTheirStatus) {
  const Answer help = answer({"--help"});
  EXPECT_EQ(help.out, usage_text());
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);

  const Answer version = answer({"-V"});
  EXPECT_EQ(version.out, "varnethil " + std::string(program_version()) + "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, 0);

  // A usage error leaves standard output empty, so a script that reads it gets no message mixed
  // into its data, and ends with 2, where a failed write ends with 1.
  const Answer wrong = answer({"--x"});
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err,
            "varnethil: unrecognized option '--x'\n"
            "Try 'varnethil --help' for more information.\n");
  EXPECT_EQ(wrong.status, 2);

  // The program's name comes before the first line only, and the hint follows the list on a line
  // of its own.
  const Answer bad_control = answer({"--backup=foo"});
  EXPECT_EQ(bad_control.err, std::string("varnethil: invalid argument 'foo' for 'backup type'\n") + kValidList +
                                 "\nTry 'varnethil --help' for more information.\n");
  EXPECT_EQ(bad_control.status, 2);
}

// Writing to Linux's /dev/full fails with ENOSPC. A buffered stream may notice this only when it
// is flushed, so a status of 1 means the failure was looked for before answer_command_line
// returned, not left to the fclose in answer.
TEST(CommandLine, AHelpThatCannotBeWrittenFails) {
  std::FILE* full = std::fopen("/dev/full", "w");
  // With a null stream answer would quietly use a temporary file, and the help would be written
  // without an error.
  ASSERT_NE(full, nullptr);
  const Answer help = answer({"--help"}, full);
  EXPECT_EQ(help.status, 1);
  EXPECT_EQ(help.err, "varnethil: write error: No space left on device\n");
}

// Goes through the option table itself, so an option added there without a line in the help fails
// this test.
TEST(CommandLine, TheHelpNamesEveryOptionOfTheTableTheOperandAndTheEnvironment) {
  const std::string usage = usage_text();
  for (const OptionRow& option : command_options()) {
    // '\0' marks a row without a short name, as a null long_name marks one without a long name.
    // The two blanks in the text searched for matter: a bare "-p" would also be found inside
    // "--print".
    if (option.short_name != '\0') {
      EXPECT_NE(usage.find(std::string("  -") + option.short_name), std::string::npos);
    }
    if (option.long_name != nullptr) {
      EXPECT_NE(usage.find(std::string("--") + option.long_name), std::string::npos);
    }
  }
  // "--" is looked for with two blanks after it, so that the start of a long option such as
  // --print does not pass for the entry of the bare marker.
  for (const char* word :
       {"--  ", "PATH", "VERSION_CONTROL", "SIMPLE_BACKUP_SUFFIX", "TERM", "LANG", "LC_ALL", "LC_CTYPE", "ESCDELAY",
        "NO_COLOR", "VARNETHIL_SOUND", "PULSE_SERVER", "XDG_RUNTIME_DIR", "SSH_CONNECTION", "SSH_TTY"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // Every line fits in 80 columns.
  for (std::size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
}

}  // namespace
}  // namespace varnethil
