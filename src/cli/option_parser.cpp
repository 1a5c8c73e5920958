/*
 * Runs getopt_long over a table of OptionRow and returns the options, the operands and the first
 * error, worded here rather than by getopt. short_options and long_options translate the table
 * into getopt's two formats, and option_help prints the same table for the user. Parsing works
 * through getopt's global variables, so two threads must not parse at the same time.
 */
#include "cli/option_parser.h"

#include <getopt.h>

#include <cstring>

#include "base/shown_argument.h"

namespace varnethil {
namespace {

int has_arg(OptionArgument argument) {
  switch (argument) {
    case OptionArgument::kNone: return no_argument;
    case OptionArgument::kRequired: return required_argument;
    case OptionArgument::kOptional: return optional_argument;
  }
  return no_argument;
}

// Leading ':' so a missing argument comes back as ':' rather than '?'.
std::string short_options(std::span<const OptionRow> table) {
  std::string text = ":";
  // A row's letter is followed by one ':' for a required argument and two for an optional one: the
  // rows p, g and b give ":pg:b".
  for (const OptionRow& option : table) {
    if (option.short_name == '\0') continue;
    text += option.short_name;
    if (option.argument == OptionArgument::kRequired) text += ':';
    if (option.argument == OptionArgument::kOptional) text += "::";
  }
  return text;
}

std::vector<option> long_options(std::span<const OptionRow> table) {
  std::vector<option> options;
  for (const OptionRow& row : table) {
    // The null flag makes getopt_long return row.id instead of storing it somewhere.
    if (row.long_name != nullptr) options.push_back({row.long_name, has_arg(row.argument), nullptr, row.id});
  }
  // getopt_long finds the end of the array by this zero row.
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

const OptionRow* option_with_id(std::span<const OptionRow> table, int id) {
  for (const OptionRow& option : table) {
    if (option.id == id) return &option;
  }
  return nullptr;
}

// getopt_long tells an unknown long option from an ambiguous one only in
// the message it prints itself; with that off, the table tells them apart.
std::string long_option_error(std::span<const OptionRow> table, const std::string& word) {
  // Cuts the leading "--" and anything from '=' on: "--se=x" gives "se", which begins both set and
  // set-from and is therefore ambiguous.
  const std::string name = word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
  std::string possibilities;
  int matches = 0;
  for (const OptionRow& option : table) {
    if (option.long_name == nullptr || std::strncmp(option.long_name, name.c_str(), name.size()) != 0) continue;
    ++matches;
    possibilities += std::string(" '--") + option.long_name + "'";
  }
  if (matches > 1) return "option " + shown_argument(word) + " is ambiguous; possibilities:" + possibilities;
  return "unrecognized option " + shown_argument(word);
}

std::string short_name_text(int letter) { return shown_argument(std::string(1, static_cast<char>(letter))); }

}  // namespace

ParsedArguments parse_options(std::span<const OptionRow> table, const std::vector<std::string>& arguments) {
  // getopt_long permutes the vector it is given, so it gets a copy.
  std::vector<std::string> words = arguments;
  // getopt takes index 0 for the program's name and starts reading at 1, so without this word the
  // first argument would be skipped.
  words.insert(words.begin(), "");
  std::vector<char*> argv;
  // The pointers are taken once words is complete; inserting afterwards could move the strings and
  // leave them dangling.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());
  const std::string shorts = short_options(table);
  const std::vector<option> longs = long_options(table);

  ParsedArguments parsed;
  // Keeps the first error but lets the loop go on, so a --help after a bad option is still found.
  auto first_error = [&parsed](std::string error) {
    if (parsed.error.empty()) parsed.error = std::move(error);
  };
  // optind 0 starts getopt afresh, also when a test parses twice.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int got = getopt_long(argc, argv.data(), shorts.c_str(), longs.data(), nullptr);
    if (got == -1) break;
    // optopt holds the offending option's id after '?' or ':', and 0 for a long word that is
    // unknown or ambiguous. After a good option it means nothing, so the last branch uses got
    // instead.
    const OptionRow* option = option_with_id(table, optopt);
    if (got == '?' && optopt == 0) {
      // A long word always moves optind past itself.
      first_error(long_option_error(table, argv[optind - 1]));
    } else if (got == '?' && option != nullptr) {
      // Only a long option a table knows comes back as '?': one given an
      // argument it does not take.
      first_error("option '--" + std::string(option->long_name) + "' doesn't allow an argument");
    } else if (got == '?') {
      first_error("invalid option -- " + short_name_text(optopt));
    } else if (got == ':') {
      // An argument can be missing only from the last word.
      if (option != nullptr && option->long_name != nullptr && arguments.back().starts_with("--")) {
        // -s and --set share an id, so the form of the last word decides which spelling the
        // message names.
        first_error("option '--" + std::string(option->long_name) + "' requires an argument");
      } else {
        first_error("option requires an argument -- " + short_name_text(optopt));
      }
    } else {
      GivenOption given{got, std::nullopt};
      // Keeps "--backup", which has no argument, apart from "--backup=", whose argument is empty.
      if (optarg != nullptr) given.argument = optarg;
      parsed.options.push_back(std::move(given));
    }
  }
  // getopt_long has moved the operands behind the options by now, so "a -p b" yields a and b, in
  // that order.
  for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
  return parsed;
}

std::string option_help(std::span<const OptionRow> table) {
  constexpr std::size_t kTextColumn = 26;
  std::string help;
  for (const OptionRow& option : table) {
    std::string names = "  ";
    // Blanks take the place of a missing letter, so the long names line up in one column.
    names += option.short_name != '\0' ? std::string("-") + option.short_name : "  ";
    if (option.long_name != nullptr) {
      names += option.short_name != '\0' ? ", --" : "  --";
      names += option.long_name;
    }
    if (*option.argument_name != '\0') {
      // getopt takes an optional argument only when attached: in "--backup simple" the second word
      // is an operand.
      const bool attached = option.argument == OptionArgument::kOptional;
      names += attached ? std::string("[=") + option.argument_name + "]" : std::string(" ") + option.argument_name;
    }
    // "  -b" is 4 wide and gets 22 blanks. Names wider than 24 get two, and their text starts
    // further right.
    names += std::string(names.size() + 2 <= kTextColumn ? kTextColumn - names.size() : 2, ' ');
    std::string text = option.help;
    // Indents each continuation line to the text column. The blanks inserted hold no newline, so
    // searching on from at + 1 reaches the next real one.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
      text.insert(at + 1, std::string(kTextColumn, ' '));
    }
    help += names + text + "\n";
  }
  return help;
}

std::string try_help_line(const char* program) {
  return std::string("Try '") + program + " --help' for more information.\n";
}

}  // namespace varnethil
