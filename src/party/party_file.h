#pragma once
// Reading party.sav into the image at start and writing it back on a save.

namespace varnethil {

struct App;

constexpr const char* kPartyFileName = "party.sav";

// Alert tone, read up to 502 bytes (a shorter file leaves the rest zero),
// done tone. A file that cannot be opened ends the program: message, exit 1.
void load_party(App& app);

// Alert tone, write the 502 bytes, done tone. A file that cannot be written
// ends the program with its message and exit status 1.
void save_party(App& app);

}  // namespace varnethil
