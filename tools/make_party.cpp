// make_party: writes an invented party file for tests, the demo and the
// benchmark.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/shown_argument.h"
#include "cli/option_parser.h"
#include "tools/party_generator.h"

namespace {

// The ids count up from kLongOnlyOption and share one number space with 'h', the id of --help.
// main switches on both kinds, so two equal ids there would not compile.
enum Option {
  kCountsOver99 = varnethil::kLongOnlyOption,
  kGoldOver9999,
  kVirtuesOver127,
  kVirtuesOver999,
  kOutsideTables,
  kOddSex,
  kOddHealth,
  kNameWithoutNul,
  kNameWithControlBytes,
  kAllOdd,
  kPlayer,
  kLength,
  kShort,
  kLong,
};

using varnethil::OptionArgument;
using varnethil::OptionRow;

// Each row's id needs a case in main's switch, which has no default: a row without one would be
// accepted and do nothing. The rows for --player and --length must stay kRequired, since main
// dereferences their argument without testing it.
constexpr OptionRow kOptions[] = {
    {.id = kCountsOver99, .long_name = "counts-over-99", .help = "every inventory and supply count 100-65535"},
    {.id = kGoldOver9999, .long_name = "gold-over-9999", .help = "gold 10000"},
    {.id = kVirtuesOver127, .long_name = "virtues-over-127", .help = "virtues 128-999"},
    {.id = kVirtuesOver999, .long_name = "virtues-over-999", .help = "virtues 1000-65535"},
    {.id = kOutsideTables, .long_name = "outside-tables", .help = "weapon 65535, armour 8, type 255"},
    {.id = kOddSex, .long_name = "odd-sex", .help = "sex byte 0x00"},
    {.id = kOddHealth, .long_name = "odd-health", .help = "health byte 'X'"},
    {.id = kNameWithoutNul, .long_name = "name-without-nul", .help = "a 16-character name with no NUL"},
    {.id = kNameWithControlBytes,
     .long_name = "name-with-control-bytes",
     .help = "a name holding control bytes (given to the\nplayer after the one --player names)"},
    {.id = kAllOdd, .long_name = "all-odd", .help = "all of the above"},
    {.id = kPlayer,
     .long_name = "player",
     .argument = OptionArgument::kRequired,
     .argument_name = "N",
     .help = "the player (1-8) the odd player values go to;\ndefault 1"},
    {.id = kLength,
     .long_name = "length",
     .argument = OptionArgument::kRequired,
     .argument_name = "N",
     .help = "write N bytes: fewer than 502 cuts the file,\nmore pads it with non-zero bytes"},
    {.id = kShort, .long_name = "short", .help = "same as --length 300"},
    {.id = kLong, .long_name = "long", .help = "same as --length 600"},
    {.id = 'h', .short_name = 'h', .long_name = "help", .help = "show this text"},
};

// The option list is built from kOptions, so a new row shows up here by itself; the prose above
// it, which names options by hand, does not follow.
std::string usage() {
  return "Usage: make_party [OPTION]... [--] OUTPUT\n"
         "Writes an invented party file of eight players to OUTPUT. Every value is\n"
         "one the editors accept unless an option asks otherwise; the bytes no\n"
         "editor names are non-zero. The same options always give the same file.\n"
         "The values only a file can bring: --counts-over-99 to --all-odd; the file's\n"
         "length: --length, --short and --long.\n"
         "\n" +
         varnethil::option_help(kOptions);
}

// Takes a whole decimal number from 0 to limit. A leading '-' is turned away first because strtoul
// would negate the number: with a 64-bit unsigned long, "-18446744073709551615" would come back as
// 1. On false, value may already have been overwritten.
bool parse_number(const std::string& text, unsigned long limit, unsigned long& value) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  // strtoul reports overflow through errno but does not clear it on success, so an older error
  // would otherwise fail a good number.
  errno = 0;
  value = std::strtoul(text.c_str(), &end, 10);
  // With limit 8, "8" passes and "9" does not; "8x" fails because end stops at the 'x'.
  return errno == 0 && *end == '\0' && value <= limit;
}

// Returns the exit status for a bad command line, so main can report and leave in one statement.
int usage_error(const std::string& problem) {
  std::fprintf(stderr, "make_party: %s\n%s", problem.c_str(), varnethil::try_help_line("make_party").c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const varnethil::ParsedArguments parsed =
      varnethil::parse_options(kOptions, std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return usage_error(parsed.error);
  varnethil::PartyOptions options;
  // Options apply in the order given, so the last one to set a field wins: "--short --length 400"
  // gives 400. "--player 9 --help" ends in an error, while "--help --player 9" prints the help.
  for (const varnethil::GivenOption& option : parsed.options) {
    unsigned long number = 0;
    switch (option.id) {
      case 'h': std::fputs(usage().c_str(), stdout); return 0;
      case kCountsOver99: options.counts_over_99 = true; break;
      case kGoldOver9999: options.gold_over_9999 = true; break;
      case kVirtuesOver127: options.virtues_over_127 = true; break;
      case kVirtuesOver999: options.virtues_over_999 = true; break;
      case kOutsideTables: options.outside_tables = true; break;
      case kOddSex: options.odd_sex = true; break;
      case kOddHealth: options.odd_health = true; break;
      case kNameWithoutNul: options.name_without_nul = true; break;
      case kNameWithControlBytes: options.name_with_control_bytes = true; break;
      case kAllOdd:
        // virtues_over_127 is not set here: its range, 128-999, excludes the 1000-65535 of
        // virtues_over_999.
        options.counts_over_99 = options.gold_over_9999 = options.virtues_over_999 = true;
        options.outside_tables = options.odd_sex = options.odd_health = true;
        options.name_without_nul = options.name_with_control_bytes = true;
        break;
      case kPlayer:
        // The lower bound matters because the number is stored less one: 8 becomes player 7, and 0
        // would become -1.
        if (!parse_number(*option.argument, 8, number) || number < 1)
          return usage_error("--player needs 1-8, not " + varnethil::shown_argument(*option.argument));
        options.player = static_cast<int>(number) - 1;
        break;
      case kLength:
        // The limit is 1048576 bytes; 0 is accepted.
        if (!parse_number(*option.argument, 1 << 20, number))
          return usage_error("--length needs a byte count, not " + varnethil::shown_argument(*option.argument));
        options.file_length = number;
        break;
      case kShort: options.file_length = varnethil::kShortPartyLength; break;
      case kLong: options.file_length = varnethil::kLongPartyLength; break;
    }
  }
  // Checked after the loop so that --help works without an OUTPUT. Nothing has been written up to
  // here, so a usage error leaves an existing file as it was.
  if (parsed.operands.empty()) return usage_error("no OUTPUT given");
  if (parsed.operands.size() > 1) return usage_error("extra operand " + varnethil::shown_argument(parsed.operands[1]));
  const std::string& output = parsed.operands.front();
  if (!varnethil::write_party_file(output, options)) {
    std::fprintf(stderr, "make_party: cannot write %s: %s\n", varnethil::shown_argument(output).c_str(),
                 std::strerror(errno));
    // Status 1 means the write failed, which a script can tell from the 2 of a usage error.
    return 1;
  }
  return 0;
}
