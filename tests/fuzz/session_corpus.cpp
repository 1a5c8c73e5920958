// Writes the session target's starting corpus: one input per screen, an
// invented party file followed by the keys that open that screen from the
// menu and change a value there.
#include <cstdio>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "tools/party_generator.h"

using namespace varnethil;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> image = make_party_file(PartyOptions{});
  // What each screen is given once it is open: a value typed over the first
  // field, a move to the next, an option box or a toggle, then Esc.
  const std::string typed[] = {
      "\r\r7\r",      // player stats: choose player 1, then a field
      "12\r\t",       // armour
      "34\r\t",       // weapons
      "56\r\t",       // spells
      "78\r\t",       // reagents
      "100\rY\r",     // quest items
      "123\r9999\r",  // other items
      "",             // Quit & Save: the question follows
  };
  for (std::size_t entry = 0; entry < menu_entries.size(); ++entry) {
    std::vector<std::uint8_t> input = image;
    for (std::size_t down = 0; down < entry; ++down) {
      input.push_back(0);
      input.push_back(80);  // Down
    }
    input.push_back('\r');
    input.insert(input.end(), typed[entry].begin(), typed[entry].end());
    if (entry + 1 < menu_entries.size()) input.push_back(27);
    const std::string path = std::string(argv[1]) + "/screen-" + std::to_string(entry);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(input.data(), 1, input.size(), file) != input.size() || std::fclose(file) != 0) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
