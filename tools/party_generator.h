#pragma once
// Invented party files for tests, the demo and the benchmark: eight named
// players with values the editors accept, non-zero bytes in every region no
// editor names, and on request the odd values only a file can bring.
// The same options always give the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "party/party_image.h"

namespace varnethil {

struct PartyOptions {
  bool counts_over_99 = false;               // every count 100 or more, up to 65535
  bool gold_over_9999 = false;               // gold 10000
  bool virtues_over_127 = false;             // virtues 128-999
  bool virtues_over_999 = false;             // virtues 1000-65535
  bool outside_tables = false;               // weapon, armour, type past their tables
  bool odd_sex = false;                      // a sex byte other than 0x0B/0x0C
  bool odd_health = false;                   // a health byte no letter stands for
  bool name_without_nul = false;             // a name filling all 16 bytes
  bool name_with_control_bytes = false;      // given to the player after `player`
  int player = 0;                            // 0-7: the player the odd player values go to
  std::size_t file_length = kPartyFileSize;  // shorter cuts, longer pads
};

// The short and long lengths --short and --long stand for: the short file
// ends inside the counts, the long one runs past the image.
constexpr std::size_t kShortPartyLength = 300;
constexpr std::size_t kLongPartyLength = 600;

// The invented players' names, player 0 first.
extern const char* const kGeneratedNames[kPlayerCount];

PartyImage make_party_image(const PartyOptions& options);

// The file's bytes: the image cut to file_length, or followed by patterned
// non-zero bytes up to it.
std::vector<std::uint8_t> make_party_file(const PartyOptions& options);

// Writes the file; false (errno set) when it cannot be written.
bool write_party_file(const std::string& path, const PartyOptions& options);

}  // namespace varnethil
