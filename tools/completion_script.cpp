// completion_script TEMPLATE OUTPUT: a shell's completion script, its
// placeholders filled from the option table, the field table and the backup
// words, so the words it offers are the ones the program takes:
//   @OPTIONS@     every option word, "--backup=" too for an optional argument
//   @NAMES@       every field name
//   @CONTROLS@    the backup words
//   @ARGUMENTS@   bash: [OPTION]=WORDS for each option that takes an argument
//                 ("[--backup=]" for one that takes it only after '=')
//   @ZSH_OPTIONS@ zsh: the options as _arguments takes them, one a line
//   @FISH_LINES@  fish: the complete commands
// WORDS is what the argument completes to: "assignments" (NAME=),
// "names", "files", "controls" or "text" (nothing to offer). An option whose
// argument is none of these stops the build, so a new option is never left
// to complete as a file by chance.
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/backup_options.h"
#include "cli/command_line.h"
#include "fields/field_table.h"

namespace {

using varnethil::OptionArgument;
using varnethil::OptionRow;

// What an option's argument completes to, from the argument's name in --help.
std::optional<std::string_view> argument_words(const OptionRow& option) {
  constexpr struct {
    std::string_view argument_name, words;
  } kWords[] = {
      {"NAME=VALUE", "assignments"}, {"PATTERN", "names"}, {"FILE", "files"},
      {"CONTROL", "controls"},       {"SUFFIX", "text"},
  };
  for (const auto& entry : kWords)
    if (option.argument_name == entry.argument_name) return entry.words;
  return std::nullopt;
}

std::string joined(const auto& words) {
  std::string text;
  for (const auto& word : words) (text += text.empty() ? "" : " ") += word;
  return text;
}

std::string option_words() {
  std::string words;
  auto add = [&words](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
  for (const OptionRow& option : varnethil::command_options()) {
    if (option.short_name != '\0') add(std::string("-") + option.short_name);
    if (option.long_name == nullptr) continue;
    add(std::string("--") + option.long_name);
    if (option.argument == OptionArgument::kOptional) add(std::string("--") + option.long_name + "=");
  }
  return words;
}

std::string field_names() {
  std::string words;
  for (const varnethil::FieldRef& field : varnethil::all_fields())
    words += (words.empty() ? "" : " ") + varnethil::field_name(field);
  return words;
}

std::string control_words() { return joined(varnethil::backup_control_words()); }

// The --help text on one line.
std::string help_line(const OptionRow& option) {
  std::string help = option.help;
  for (char& c : help)
    if (c == '\n') c = ' ';
  return help;
}

// Text inside a shell's single quotes: the quote ends, an escaped quote, and
// the quote starts again (bash, zsh); fish escapes the quote and the
// backslash inside the quotes.
std::string posix_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
std::string fish_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string bash_arguments(std::string_view option_word, std::string_view words) {
  return "[" + std::string(option_word) + "]=" + std::string(words);
}

// An option that may be given again and again: -x, -x+ (its argument in the
// same word or the next), --long, --long= (after '=' or in the next word),
// --long=- (after '=' only), each with its explanation and, for an argument,
// its message and action.
std::string zsh_option_line(const std::string& form, const OptionRow& option, std::string_view words) {
  std::string line = "*" + form;
  const bool takes = option.argument != OptionArgument::kNone;
  if (takes) {
    const bool is_long = form.starts_with("--");
    if (option.argument == OptionArgument::kRequired)
      line += is_long ? "=" : "+";
    else
      line += is_long ? "=-" : "-";
  }
  std::string explanation;
  for (const char c : help_line(option)) {
    if (c == '[' || c == ']' || c == '\\') explanation += '\\';
    explanation += c;
  }
  line += "[" + explanation + "]";
  if (takes) {
    const std::string action = words == "text" ? " " : words == "files" ? "_files" : "_varnethil_" + std::string(words);
    line +=
        std::string(option.argument == OptionArgument::kOptional ? "::" : ":") + option.argument_name + ":" + action;
  }
  return posix_quoted(line);
}

// A fish complete command for one option: its forms, its argument's words
// and its description. An optional argument gets no -r: fish then offers its
// words only after '=', where getopt takes it, and files after a blank.
std::string fish_line(const OptionRow& option, std::string_view words) {
  std::string line = "complete -c varnethil";
  if (option.short_name != '\0') line += std::string(" -s ") + option.short_name;
  if (option.long_name != nullptr) line += std::string(" -l ") + option.long_name;
  if (option.argument == OptionArgument::kRequired) line += words == "files" ? " -r -F" : " -x";
  if (option.argument == OptionArgument::kOptional) line += " -f";
  if (words == "assignments") line += " -a '(__varnethil_names =)'";
  if (words == "names") line += " -a '(__varnethil_names)'";
  if (words == "controls") line += " -a '(__varnethil_controls)'";
  return line + " -d " + fish_quoted(help_line(option));
}

struct ShellLines {
  std::string bash, zsh, fish;
};

std::optional<ShellLines> option_lines() {
  ShellLines lines;
  for (const OptionRow& option : varnethil::command_options()) {
    std::string_view words = "text";
    if (option.argument != OptionArgument::kNone) {
      const std::optional<std::string_view> found = argument_words(option);
      if (!found) {
        std::fprintf(stderr, "completion_script: nothing completes %s, the argument of -%c --%s\n",
                     option.argument_name, option.short_name ? option.short_name : '-',
                     option.long_name ? option.long_name : "");
        return std::nullopt;
      }
      words = *found;
    }
    for (const std::string& form :
         {option.short_name != '\0' ? std::string("-") + option.short_name : std::string(),
          option.long_name != nullptr ? std::string("--") + option.long_name : std::string()}) {
      if (form.empty()) continue;
      if (option.argument != OptionArgument::kNone)
        (lines.bash += lines.bash.empty() ? "" : " ") +=
            bash_arguments(option.argument == OptionArgument::kOptional ? form + "=" : form, words);
      lines.zsh += "    " + zsh_option_line(form, option, words) + " \\\n";
    }
    lines.fish += fish_line(option, words) + "\n";
  }
  return lines;
}

void fill(std::string& text, const std::string& placeholder, const std::string& words) {
  for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;) text.replace(at, placeholder.size(), words);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: completion_script TEMPLATE OUTPUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "completion_script: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::optional<ShellLines> lines = option_lines();
  if (!lines) return 1;
  std::string script = text.str();
  fill(script, "@OPTIONS@", option_words());
  fill(script, "@NAMES@", field_names());
  fill(script, "@CONTROLS@", control_words());
  fill(script, "@ARGUMENTS@", lines->bash);
  fill(script, "@ZSH_OPTIONS@", lines->zsh);
  fill(script, "@FISH_LINES@", lines->fish);
  std::ofstream out(argv[2]);
  out << script;
  out.close();
  if (!out) {
    std::fprintf(stderr, "completion_script: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
