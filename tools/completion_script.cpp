// completion_script TEMPLATE OUTPUT: the bash completion script, its
// @OPTIONS@, @FIELDS@ and @CONTROLS@ filled from the option table, the field
// table and the backup words, so the words it offers are the ones the
// program takes.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/backup_options.h"
#include "cli/command_line.h"
#include "fields/field_table.h"

namespace {

std::string option_words() {
  std::string words;
  auto add = [&words](const std::string& word) { words += (words.empty() ? "" : " ") + word; };
  for (const varnethil::OptionRow& option : varnethil::command_options()) {
    if (option.short_name != '\0') add(std::string("-") + option.short_name);
    if (option.long_name == nullptr) continue;
    add(std::string("--") + option.long_name);
    if (option.argument == varnethil::OptionArgument::kOptional) add(std::string("--") + option.long_name + "=");
  }
  return words;
}

// NAME= for each field: a completed name is followed by its value.
std::string field_words() {
  std::string words;
  for (const varnethil::FieldRef& field : varnethil::all_fields())
    words += (words.empty() ? "" : " ") + varnethil::field_name(field) + "=";
  return words;
}

std::string control_words() {
  std::string words;
  for (const std::string_view word : varnethil::backup_control_words())
    words += (words.empty() ? "" : " ") + std::string(word);
  return words;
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
  std::string script = text.str();
  fill(script, "@OPTIONS@", option_words());
  fill(script, "@FIELDS@", field_words());
  fill(script, "@CONTROLS@", control_words());
  std::ofstream out(argv[2]);
  out << script;
  out.close();
  if (!out) {
    std::fprintf(stderr, "completion_script: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
