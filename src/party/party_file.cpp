#include "party/party_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "party/file_ops.h"
#include "party/party_image.h"
#include "party/replace_file.h"
#include "party/whole_io.h"
#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "screen/screen.h"

namespace varnethil {

namespace {

// In place of an errno value: the name is there but is no file to edit.
constexpr int kNotRegularFile = -1;

std::string reason_for(int error) { return error == kNotRegularFile ? "not a regular file" : std::strerror(error); }

// Ends the program: the fixed message for stdout and the path with its
// problem ("varnethil: PATH: REASON") for stderr, said once the terminal is
// given back.
[[noreturn]] void end_program(int status, const char* message, const std::string& path, const std::string& problem) {
  throw ProgramEnd{status, message, problem.empty() ? "" : "varnethil: " + path + ": " + problem + "\n"};
}

[[noreturn]] void fail(const char* message, const std::string& path, const std::string& problem) {
  end_program(kExitFailure, message, path, problem);
}

// Opens name for reading when it is a regular file. Opening never blocks,
// so a FIFO or a device under that name is refused, not waited on. On
// failure, error holds why.
int open_regular_file(FileOps& files, const std::string& name, int& error) {
  const int fd = files.open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat info {};
  if (files.fstat(fd, &info) != 0) {
    error = errno;
    files.close(fd);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
    files.close(fd);
    return -1;
  }
  return fd;
}

// In a directory: party.sav, or where it is missing a name that differs from
// it only in case. Any other path is the party file itself. The name opened,
// or the one that failed, goes to chosen.
int open_party_file(FileOps& files, const std::string& path, std::string& chosen, int& error) {
  struct stat info {};
  if (files.stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    chosen = path;
    return open_regular_file(files, path, error);
  }
  chosen = path_in_directory(path, kPartyFileName);
  int fd = open_regular_file(files, chosen, error);
  if (fd >= 0 || error != ENOENT) return fd;
  for (const std::string& variant : party_file_case_variants(files, path)) {
    int variant_error = 0;
    fd = open_regular_file(files, path_in_directory(path, variant), variant_error);
    if (fd >= 0) {
      chosen = path_in_directory(path, variant);
      return fd;
    }
  }
  return -1;
}

}  // namespace

void load_party(Screen& screen, Party& party, FileOps& files, const std::string& path, std::string& name) {
  screen.alert_tone();
  std::string chosen;
  int error = 0;
  const int fd = open_party_file(files, path, chosen, error);
  if (fd < 0) fail("\nCannot open saved game file.\n", chosen, reason_for(error));
  // A file that cannot be read whole is treated as one that cannot be opened:
  // a half-read image saved later would wipe the rest of the file.
  const ssize_t got = read_up_to(files, fd, party.image.data(), kPartyFileSize);
  const int read_error = errno;
  files.close(fd);
  if (got < 0) fail("\nCannot open saved game file.\n", chosen, reason_for(read_error));
  name = chosen;
  screen.done_tone();
}

void save_party(Screen& screen, const Party& party, FileOps& files, const std::string& name) {
  screen.alert_tone();
  const ReplaceResult result = replace_file_contents(files, name, party.image.data(), kPartyFileSize);
  if (!result.replaced) fail("\nCannot create saved game file.\n", name, result.problem);
  screen.done_tone();
  // Saved, but a crash could still undo it: the user hears so at once, as the
  // program ends.
  if (!result.problem.empty()) end_program(kExitSuccess, "", name, result.problem);
}

}  // namespace varnethil
