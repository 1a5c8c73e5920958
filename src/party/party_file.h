#pragma once
// Reading party.sav into the image at start and writing it back on a save.

#include <string>

#include "party/party_file_name.h"

namespace varnethil {

class FileOps;
class Screen;
struct Party;

// Alert tone, read up to 502 bytes (a shorter file leaves the rest zero, a
// longer one has only its first 502 read; the party's saved bytes are what
// was read), done tone. path is the party file itself, or a directory holding
// party.sav (in any letter case). The name opened goes to name, for the save.
// A file that cannot be opened or read, or that is no regular file, ends the
// program: terminal given back, message, the path and the reason on stderr,
// exit 1.
void load_party(Screen& screen, Party& party, FileOps& files, const std::string& path, std::string& name);

// Alert tone, replace the file called name with the 502 bytes of the image
// (which become the party's saved bytes, before any signal held meanwhile
// comes), done tone. The old file is replaced whole or not at all; when it
// cannot be, the terminal is given back, the message printed and the program
// ends with exit status 1, the old file intact, and the reason goes to the
// error output. A save whose new file is in place but may not last a crash
// (its directory could not be flushed) ends the program at once with status
// 0, the terminal given back and that doubt on the error output.
void save_party(Screen& screen, Party& party, FileOps& files, const std::string& name);

}  // namespace varnethil
