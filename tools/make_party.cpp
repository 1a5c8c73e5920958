// make_party: writes an invented party file for tests, the demo and the
// benchmark.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/party_generator.h"

namespace {

constexpr const char* kUsage =
    "Usage: make_party [options] OUTPUT\n"
    "Writes an invented party file of eight players to OUTPUT. Every value is\n"
    "one the editors accept unless an option below asks otherwise; the bytes no\n"
    "editor names are non-zero. The same options always give the same file.\n"
    "\n"
    "Values only a file can bring:\n"
    "  --counts-over-99          every inventory and supply count 100-65535\n"
    "  --gold-over-9999          gold 10000\n"
    "  --virtues-over-127        virtues 128-999\n"
    "  --virtues-over-999        virtues 1000-65535\n"
    "  --outside-tables          weapon 65535, armour 8, type 255\n"
    "  --odd-sex                 sex byte 0x00\n"
    "  --odd-health              health byte 'X'\n"
    "  --name-without-nul        a 16-character name with no NUL\n"
    "  --name-with-control-bytes a name holding control bytes (given to the\n"
    "                            player after the one --player names)\n"
    "  --all-odd                 all of the above\n"
    "  --player N                the player (1-8) the odd player values go to;\n"
    "                            default 1\n"
    "\n"
    "File length:\n"
    "  --length N                write N bytes: fewer than 502 cuts the file,\n"
    "                            more pads it with non-zero bytes\n"
    "  --short                   same as --length 300\n"
    "  --long                    same as --length 600\n"
    "\n"
    "  -h, --help                show this text\n";

bool parse_number(const char* text, unsigned long limit, unsigned long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoul(text, &end, 10);
  return errno == 0 && *end == '\0' && text[0] != '-' && value <= limit;
}

int usage_error(const char* message, const char* detail) {
  std::fprintf(stderr, "make_party: %s%s\n%s", message, detail, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  varnethil::PartyOptions options;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    unsigned long number = 0;
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--counts-over-99") {
      options.counts_over_99 = true;
    } else if (arg == "--gold-over-9999") {
      options.gold_over_9999 = true;
    } else if (arg == "--virtues-over-127") {
      options.virtues_over_127 = true;
    } else if (arg == "--virtues-over-999") {
      options.virtues_over_999 = true;
    } else if (arg == "--outside-tables") {
      options.outside_tables = true;
    } else if (arg == "--odd-sex") {
      options.odd_sex = true;
    } else if (arg == "--odd-health") {
      options.odd_health = true;
    } else if (arg == "--name-without-nul") {
      options.name_without_nul = true;
    } else if (arg == "--name-with-control-bytes") {
      options.name_with_control_bytes = true;
    } else if (arg == "--all-odd") {
      options.counts_over_99 = options.gold_over_9999 = options.virtues_over_999 = true;
      options.outside_tables = options.odd_sex = options.odd_health = true;
      options.name_without_nul = options.name_with_control_bytes = true;
    } else if (arg == "--player") {
      if (!parse_number(value, 8, number) || number < 1) return usage_error("--player needs 1-8", "");
      options.player = static_cast<int>(number) - 1;
      ++i;
    } else if (arg == "--length") {
      if (!parse_number(value, 1 << 20, number)) return usage_error("--length needs a byte count", "");
      options.file_length = number;
      ++i;
    } else if (arg == "--short") {
      options.file_length = varnethil::kShortPartyLength;
    } else if (arg == "--long") {
      options.file_length = varnethil::kLongPartyLength;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option ", argv[i]);
    } else if (output != nullptr) {
      return usage_error("more than one OUTPUT: ", argv[i]);
    } else {
      output = argv[i];
    }
  }
  if (output == nullptr) return usage_error("no OUTPUT given", "");
  if (!varnethil::write_party_file(output, options)) {
    std::fprintf(stderr, "make_party: cannot write %s: %s\n", output, std::strerror(errno));
    return 1;
  }
  return 0;
}
