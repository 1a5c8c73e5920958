// The command line: which action each argument list asks for, and the texts
// answered without a terminal.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace varnethil {
namespace {

struct Case {
  std::vector<std::string> arguments;
  CommandAction action;
  std::string path;     // for kEdit
  std::string problem;  // for kUsageError
};

// No argument at all means the current directory, but an explicit empty argument stays an empty
// path. With several unknown options the first is reported; with too many paths it is the second,
// the one that did not fit.
const Case kCases[] = {
    {{}, CommandAction::kEdit, ".", ""},
    {{"saves"}, CommandAction::kEdit, "saves", ""},
    {{"saves/PARTY.SAV"}, CommandAction::kEdit, "saves/PARTY.SAV", ""},
    {{"-"}, CommandAction::kEdit, "-", ""},
    {{""}, CommandAction::kEdit, "", ""},
    {{"--", "-odd-name.sav"}, CommandAction::kEdit, "-odd-name.sav", ""},
    {{"--", "--help"}, CommandAction::kEdit, "--help", ""},
    {{"--", "--"}, CommandAction::kEdit, "--", ""},
    {{"-h"}, CommandAction::kHelp, "", ""},
    {{"--help"}, CommandAction::kHelp, "", ""},
    {{"saves", "--help"}, CommandAction::kHelp, "", ""},
    {{"-V"}, CommandAction::kVersion, "", ""},
    {{"--version"}, CommandAction::kVersion, "", ""},
    {{"--version", "--help"}, CommandAction::kHelp, "", ""},
    // Help and version win over a usage error before "--".
    {{"-x", "--help"}, CommandAction::kHelp, "", ""},
    {{"a", "b", "-V"}, CommandAction::kVersion, "", ""},
    {{"-x"}, CommandAction::kUsageError, "", "unknown option '-x'"},
    {{"--bogus", "-y"}, CommandAction::kUsageError, "", "unknown option '--bogus'"},
    {{"--help=yes"}, CommandAction::kUsageError, "", "unknown option '--help=yes'"},
    {{"--he"}, CommandAction::kUsageError, "", "unknown option '--he'"},
    {{"-hV"}, CommandAction::kUsageError, "", "unknown option '-hV'"},
    {{"a", "b"}, CommandAction::kUsageError, "", "more than one PATH: 'b'"},
    {{"a", "--", "b"}, CommandAction::kUsageError, "", "more than one PATH: 'b'"},
    // After "--" an option is a name, so it cannot win.
    {{"--", "a", "--help"}, CommandAction::kUsageError, "", "more than one PATH: '--help'"},
};

TEST(CommandLine, EachArgumentListAsksForItsAction) {
  for (const Case& c : kCases) {
    std::string shown;
    // The brackets keep an empty argument visible and show where each one ends.
    for (const std::string& argument : c.arguments) shown += "[" + argument + "] ";
    SCOPED_TRACE(shown);
    const CommandLine command = parse_command_line(c.arguments);
    EXPECT_EQ(command.action, c.action);
    // The path is compared for this action alone; the empty paths in the other rows are fillers,
    // not expectations.
    if (c.action == CommandAction::kEdit) {
      EXPECT_EQ(command.path, c.path);
    }
    if (c.action == CommandAction::kUsageError) {
      EXPECT_EQ(command.problem, c.problem);
    }
  }
}

// What answer_command_line writes to out and err, and its status.
struct Answer {
  std::string out;
  std::string err;
  int status;
};

// Takes ownership of a stream passed as out and closes it without reading it back, so Answer::out
// is then empty. With null it makes a temporary file and returns what was written there.
Answer answer(const std::vector<std::string>& arguments, std::FILE* out = nullptr) {
  std::FILE* own_out = out != nullptr ? out : std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = answer_command_line(parse_command_line(arguments), own_out, err);
  auto text = [](std::FILE* file) {
    std::string text;
    // A stream open for update must be repositioned between writing and reading; this also flushes
    // what was written.
    std::rewind(file);
    // c is an int so that a 0xFF byte is not mistaken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  };
  return Answer{out != nullptr ? (std::fclose(out), std::string()) : text(own_out), text(err), status};
}

// Status 0 goes with text on out alone, and status 2 with a message on err alone.
TEST(CommandLine, AnswersGoToTheirStreamWithTheirStatus) {
  const Answer help = answer({"--help"});
  EXPECT_EQ(help.out, usage_text());
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.status, 0);

  const Answer version = answer({"-V"});
  EXPECT_EQ(version.out, "varnethil " + std::string(program_version()) + "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.status, 0);

  const Answer wrong = answer({"-x"});
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "varnethil: unknown option '-x'; usage: varnethil [-h|--help] [-V|--version] [--] [PATH]\n");
  EXPECT_EQ(wrong.status, 2);
}

TEST(CommandLine, AHelpThatCannotBeWrittenFails) {
  // On Linux each write to this device fails for lack of space. Stdio may buffer the text first,
  // so the failure may not show until a flush, and the status has to take that into account.
  std::FILE* full = std::fopen("/dev/full", "w");
  // Must stop here on null: answer() would take it as a request for a temporary file, and no write
  // would fail.
  ASSERT_NE(full, nullptr);
  const Answer help = answer({"--help"}, full);
  EXPECT_EQ(help.status, 1);
  // The part after "write error: " is the system's own text for the error.
  EXPECT_EQ(help.err, "varnethil: write error: No space left on device\n");
}

TEST(CommandLine, TheUsageNamesTheOptionsTheOperandAndTheEnvironment) {
  const std::string usage = usage_text();
  // The two spaces after "--" make the search find the entry for "--" itself, since a bare "--"
  // would also match inside "--help".
  for (const char* word :
       {"-h, --help", "-V, --version", "--  ", "PATH", "TERM", "LANG", "LC_ALL", "LC_CTYPE", "ESCDELAY", "NO_COLOR",
        "VARNETHIL_SOUND", "PULSE_SERVER", "XDG_RUNTIME_DIR", "SSH_CONNECTION", "SSH_TTY"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace varnethil
