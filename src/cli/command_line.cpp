/*
 * Turns the program's arguments into a CommandLine and answers those that need no terminal. One
 * table, kOptions, drives both the parsing and the help text, so the two agree on names and
 * arguments. parse_command_line first collects what the parser found, then looks for a problem,
 * and last picks one action. answer_command_line prints help, version or the usage error, and
 * leaves the working actions to its caller.
 */
#include "cli/command_line.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "app/program_end.h"
#include "base/shown_argument.h"
#include "cli/field_patterns.h"

namespace varnethil {

namespace {

// Ids for rows without a short letter. They are case labels beside the letters in
// parse_command_line, so each must differ from the others and from every letter used.
constexpr int kSetFrom = kLongOnlyOption;
constexpr int kBackup = kLongOnlyOption + 1;
constexpr int kAnySize = kLongOnlyOption + 2;

// Where a row has both names, id must equal short_name: getopt_long returns the letter for -s but
// the id for --set, and both must reach the same case. A further row also needs the array's count
// raised, and a case in parse_command_line.
constexpr std::array<OptionRow, 10> kOptions{{
    {.id = 'p', .short_name = 'p', .long_name = "print", .help = "print every field as NAME=VALUE, in screen order"},
    {.id = 'g',
     .short_name = 'g',
     .long_name = "get",
     .argument = OptionArgument::kRequired,
     .argument_name = "PATTERN",
     .help = "print as --print does only the fields whose names\nmatch PATTERN (*, ?, [...]); may repeat"},
    {.id = 's',
     .short_name = 's',
     .long_name = "set",
     .argument = OptionArgument::kRequired,
     .argument_name = "NAME=VALUE",
     .help =
         "set the field NAME, or every field a pattern NAME\nmatches, to VALUE and save, asking nothing;\nmay repeat"},
    {.id = kSetFrom,
     .long_name = "set-from",
     .argument = OptionArgument::kRequired,
     .argument_name = "FILE",
     .help = "set the fields of FILE's NAME=VALUE lines (- is\nstandard input)"},
    {.id = 'b', .short_name = 'b', .help = "back up the file a save replaces (as --backup)"},
    {.id = kBackup,
     .long_name = "backup",
     .argument = OptionArgument::kOptional,
     .argument_name = "CONTROL",
     .help = "back up the file a save replaces; CONTROL is none,\nsimple, existing or numbered"},
    {.id = 'S',
     .short_name = 'S',
     .long_name = "suffix",
     .argument = OptionArgument::kRequired,
     .argument_name = "SUFFIX",
     .help = "the suffix of a simple backup (~); turns backups on"},
    {.id = kAnySize, .long_name = "any-size", .help = "edit or set a file that is not 502 bytes long\nwithout asking"},
    {.id = 'h', .short_name = 'h', .long_name = "help", .help = "show this help and exit"},
    {.id = 'V', .short_name = 'V', .long_name = "version", .help = "show the version and exit"},
}};

constexpr const char* kSynopsis =
    "Usage: varnethil [OPTION]... [--] [PATH]\n"
    "  or:  varnethil -p [--] [PATH]\n"
    "  or:  varnethil -g PATTERN... [--] [PATH]\n"
    "  or:  varnethil -s NAME=VALUE... [--set-from FILE]... [OPTION]... [--] [PATH]\n";

}  // namespace

std::span<const OptionRow> command_options() { return kOptions; }

// Goes through all options before judging any, so the outcome does not depend on whether, say, -p
// stands before or after -s.
CommandLine parse_command_line(const std::vector<std::string>& arguments, const EnvironmentLookup& environment) {
  const ParsedArguments parsed = parse_options(kOptions, arguments);
  bool help = false;
  bool version = false;
  bool print = false;
  BackupOptions backup;
  CommandLine command;
  for (const GivenOption& option : parsed.options) {
    switch (option.id) {
      case 'h': help = true; break;
      case 'V': version = true; break;
      case 'p': print = true; break;
      // The parser reports a missing required argument as an error and adds no option for it, so
      // the dereference here and in the next two cases finds a value.
      case 'g': command.gets.push_back(*option.argument); break;
      // Shares one list with --set-from, which keeps the order between the two kinds; the last
      // value given for a field can then win.
      case 's': command.sets.push_back({SetSource::Kind::kAssignment, *option.argument}); break;
      case kSetFrom: command.sets.push_back({SetSource::Kind::kFile, *option.argument}); break;
      case 'b': backup.backup = true; break;
      case kBackup:
        backup.backup = true;
        // An empty CONTROL names none, as cp takes it: VERSION_CONTROL then
        // decides, also over an earlier CONTROL.
        if (option.argument.has_value()) backup.control = option.argument->empty() ? std::nullopt : option.argument;
        break;
      case 'S': backup.suffix = option.argument; break;
      case kAnySize: command.any_size = true; break;
    }
  }

  // Each check below runs only while problem is empty, so the user sees the first one found, with
  // the parser's own error ahead of the rest.
  std::string problem = parsed.error;
  if (problem.empty() && parsed.operands.size() > 1) problem = "extra operand " + shown_argument(parsed.operands[1]);
  if (problem.empty() && print && !command.sets.empty()) problem = "--print cannot be used with --set or --set-from";
  if (problem.empty() && !command.gets.empty() && !command.sets.empty())
    problem = "--get cannot be used with --set or --set-from";
  // Patterns of --get are refused here, before any file is opened. The names in -s are not looked
  // at until read_assignments splits them from their values.
  for (const std::string& pattern : command.gets)
    if (problem.empty() && matching_fields(pattern).empty()) problem = unmatched_name_problem(pattern);
  // Has to follow the check of --print against --set, or -g with -s would be blamed on a --print
  // nobody gave. From here on print covers both options.
  print = print || !command.gets.empty();
  // With --print nothing is saved, so its backup options mean nothing; a
  // wrong CONTROL is still a wrong command line.
  if (problem.empty() && !print) {
    // The environment can make this fail too: -b with VERSION_CONTROL=foo is a usage error, while
    // -p -b with the same variable is not.
    BackupChoice choice = choose_backup(backup, environment);
    problem = std::move(choice.error);
    command.backup = choice.policy;
  } else if (problem.empty() && backup.control.has_value()) {
    // Answers "unset" to everything, so the environment has no say in a print. The policy is
    // dropped and just the error kept: -p --backup=foo is still refused.
    const EnvironmentLookup unread = [](const char*) -> const char* { return nullptr; };
    problem = choose_backup({.backup = true, .control = backup.control, .suffix = std::nullopt}, unread).error;
  }

  // The order of these branches is the precedence: help beats version, and both beat a problem, so
  // "--bogus -h" shows the help.
  if (help) {
    command.action = CommandAction::kHelp;
  } else if (version) {
    command.action = CommandAction::kVersion;
  } else if (!problem.empty()) {
    command.action = CommandAction::kUsageError;
    command.problem = problem;
  } else {
    // Without an operand path keeps its default, the current directory.
    command.action = print ? CommandAction::kPrint : command.sets.empty() ? CommandAction::kEdit : CommandAction::kSet;
    if (!parsed.operands.empty()) command.path = parsed.operands.front();
  }
  // Lists that do not belong to the chosen action are emptied, so "-h -s a=1" leaves no assignment
  // behind for a caller to act on.
  if (command.action != CommandAction::kSet) command.sets.clear();
  if (command.action != CommandAction::kPrint) command.gets.clear();
  return command;
}

const char* program_version() { return VARNETHIL_VERSION; }

// The "--" line is written by hand because it has no row in kOptions; its text must start at the
// column option_help uses.
std::string usage_text() {
  return std::string(kSynopsis) +
         "Edit the party file PATH, or the party.sav (in any letter case) of the\n"
         "directory PATH; without PATH, that of the current directory. With -p, -g\n"
         "or -s, print or set its fields without the full screen. A NAME of -s or\n"
         "--set-from and a PATTERN may hold the shell's *, ? and [...], matched\n"
         "against whole names: -s 'weapons.*=99' sets every weapon count.\n"
         "\n"
         "Options:\n" +
         option_help(kOptions) +
         "      --                  end the options: what follows is PATH\n"
         "\n"
         "Environment:\n"
         "  VERSION_CONTROL          the backup CONTROL when --backup names none\n"
         "  SIMPLE_BACKUP_SUFFIX     the backup suffix when -S names none\n"
         "  TERM                     the terminal type\n"
         "  LANG, LC_ALL, LC_CTYPE   the character set (UTF-8 or not)\n"
         "  ESCDELAY                 milliseconds an Esc waits for the rest of a key\n"
         "  NO_COLOR                 when set and not empty, no colours\n"
         "  VARNETHIL_SOUND          bell, none or flash; otherwise the best sound found\n"
         "  PULSE_SERVER, XDG_RUNTIME_DIR  where a sound server is looked for\n"
         "  SSH_CONNECTION, SSH_TTY  in an SSH session, tones are terminal bells\n"
         "\n"
         "Exit status: 0 on success; 1 when the file cannot be read, a file that\n"
         "is not 502 bytes long is not edited, the terminal cannot be used, or\n"
         "-s refuses a value or cannot save; 2 for a usage error.\n"
         "See varnethil(1) for the field names and their values.\n";
}

std::string usage_error_text(const std::string& problem) {
  return "varnethil: " + problem + "\n" + try_help_line("varnethil");
}

// The working actions return success with nothing written, so the status alone does not tell that
// the command is finished; the caller has to look at action. Help and version leave the switch to
// have their output checked.
int answer_command_line(const CommandLine& command, std::FILE* out, std::FILE* err) {
  switch (command.action) {
    case CommandAction::kUsageError: std::fputs(usage_error_text(command.problem).c_str(), err); return kExitUsage;
    case CommandAction::kHelp: std::fputs(usage_text().c_str(), out); break;
    case CommandAction::kVersion: std::fprintf(out, "varnethil %s\n", program_version()); break;
    case CommandAction::kEdit:
    case CommandAction::kPrint:
    case CommandAction::kSet: return kExitSuccess;
  }
  return flush_output(out, err);
}

int flush_output(std::FILE* out, std::FILE* err) {
  // Both tests are needed: fflush reports a failure of what is still buffered, while ferror
  // remembers a write that failed earlier, after which the flush itself may succeed.
  if (std::fflush(out) == 0 && !std::ferror(out)) return kExitSuccess;
  std::fprintf(err, "varnethil: write error: %s\n", std::strerror(errno));
  return kExitFailure;
}

}  // namespace varnethil
