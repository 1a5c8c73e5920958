#pragma once
// A command's options as one table, read by glibc's getopt_long and written
// out as the --help lines, so the two never disagree. Usage errors come back
// in the GNU wording with the user's text quoted and cut (shown_argument),
// ready for "PROGRAM: " in front; getopt itself prints nothing.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varnethil {

enum class OptionArgument { kNone, kRequired, kOptional };

struct OptionRow {
  int id = 0;                       // the short letter, or from kLongOnlyOption up for a long-only option
  char short_name = '\0';           // '\0' for none
  const char* long_name = nullptr;  // nullptr for none
  OptionArgument argument = OptionArgument::kNone;
  const char* argument_name = "";  // as --help shows it, e.g. "NAME=VALUE"
  const char* help = "";           // the --help text; '\n' starts a continuation line
};

// Ids of long-only options start here, past every byte a short option can be.
constexpr int kLongOnlyOption = 256;

struct GivenOption {
  int id = 0;
  std::optional<std::string> argument;
};

struct ParsedArguments {
  std::vector<GivenOption> options;  // in command-line order
  std::vector<std::string> operands;
  // The first usage error, without the program name; empty when none. The
  // parse goes on past it, so an option such as --help later on is still seen.
  std::string error;
};

// arguments are those after the program name. Options may come anywhere
// before "--", as getopt_long permutes (POSIXLY_CORRECT stops at the first
// operand, as it does for every GNU command).
ParsedArguments parse_options(std::span<const OptionRow> table, const std::vector<std::string>& arguments);

// The --help lines for the table, each "  -x, --long ARG   text".
std::string option_help(std::span<const OptionRow> table);

// The "Try 'PROGRAM --help' for more information." line, with its newline.
std::string try_help_line(const char* program);

}  // namespace varnethil
