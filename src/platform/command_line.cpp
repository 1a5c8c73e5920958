/*
 * Turns the program's arguments into one CommandLine and answers those that need no editing.
 * parse_command_line reads the whole list before it picks an action, so a later --help still
 * overrides an earlier mistake. answer_command_line then prints the text for that action and
 * returns the exit status. The help text and the usage error line share one synopsis string, so
 * they show the same call syntax.
 */
#include "platform/command_line.h"

#include <cerrno>
#include <cstring>

namespace varnethil {

namespace {

constexpr const char* kSynopsis = "varnethil [-h|--help] [-V|--version] [--] [PATH]";

// A lone "-" is too short to be an option and counts as PATH. The size test also keeps an empty
// argument from being indexed.
bool is_option(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  bool help = false;
  bool version = false;
  bool options_ended = false;
  std::vector<std::string> operands;
  std::string problem;
  for (const std::string& argument : arguments) {
    // Once "--" has been seen, everything is an operand: "-- -h" names a file called -h, and a
    // second "--" is a path too.
    if (options_ended || !is_option(argument)) {
      operands.push_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "-V" || argument == "--version") {
      version = true;
    } else if (problem.empty()) {
      // Only the first unknown option is reported, but the loop goes on so that help or version
      // can still be found. Short options are not split, so "-hV" ends up here.
      problem = "unknown option '" + argument + "'";
    }
  }
  // An unknown option takes precedence over a surplus path. For "a b c" the message names b, the
  // first one too many.
  if (problem.empty() && operands.size() > 1) problem = "more than one PATH: '" + operands[1] + "'";

  CommandLine command;
  // The order of these tests is the precedence: "-V -h" gives help, and a problem counts only when
  // neither was asked for.
  if (help) {
    command.action = CommandAction::kHelp;
  } else if (version) {
    command.action = CommandAction::kVersion;
  } else if (!problem.empty()) {
    command.action = CommandAction::kUsageError;
    command.problem = problem;
  } else if (!operands.empty()) {
    command.path = operands.front();
  }
  return command;
}

const char* program_version() { return VARNETHIL_VERSION; }

std::string usage_text() {
  return std::string("Usage: ") + kSynopsis +
         "\n"
         "Edit the party file PATH, or the party.sav (in any letter case) of the\n"
         "directory PATH; without PATH, that of the current directory.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "  --             end the options: what follows is PATH\n"
         "\n"
         "Environment:\n"
         "  TERM                     the terminal type\n"
         "  LANG, LC_ALL, LC_CTYPE   the character set (UTF-8 or not)\n"
         "  ESCDELAY                 milliseconds an Esc waits for the rest of a key\n"
         "  NO_COLOR                 when set and not empty, no colours\n"
         "  VARNETHIL_SOUND          bell or none; otherwise the best sound found\n"
         "  PULSE_SERVER, XDG_RUNTIME_DIR  where a sound server is looked for\n"
         "  SSH_CONNECTION, SSH_TTY  in an SSH session, tones are terminal bells\n"
         "\n"
         "Exit status: 0 after Quit & Save, 1 when the file cannot be read or saved\n"
         "or the terminal cannot be used, 2 for a usage error. See varnethil(1).\n";
}

std::string usage_error_line(const std::string& problem) { return "varnethil: " + problem + "; usage: " + kSynopsis; }

int answer_command_line(const CommandLine& command, std::FILE* out, std::FILE* err) {
  switch (command.action) {
    // Returns at once because the check below concerns out, which this case never writes to.
    case CommandAction::kUsageError: std::fprintf(err, "%s\n", usage_error_line(command.problem).c_str()); return 2;
    case CommandAction::kHelp: std::fputs(usage_text().c_str(), out); break;
    case CommandAction::kVersion: std::fprintf(out, "varnethil %s\n", program_version()); break;
    case CommandAction::kEdit: return 0;
  }
  // Output may still sit in the stdio buffer, so a full disk can show up only at the flush; ferror
  // also catches a failure from an earlier write.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "varnethil: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace varnethil
