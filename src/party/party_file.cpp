#include "party/party_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "party/file_ops.h"
#include "party/party_image.h"
#include "party/replace_file.h"
#include "party/whole_io.h"
#include "platform/write_all.h"
#include "screen/screen.h"

namespace varnethil {

namespace {

// Why a file could not be used, or why its save is in doubt, for whoever
// reads the error output: "varnethil: NAME: REASON". Printed only once the
// terminal is given back, so the screen cannot hide it.
void report_file_problem(const std::string& file_name, const std::string& problem) {
  write_all(STDERR_FILENO, "varnethil: " + file_name + ": " + problem + "\n");
}

// Gives the terminal back, prints the message and the file's problem (if
// any), and ends the program with status through the backend, which does not
// return; callers return straight after all the same.
void end_program(Screen& screen, int status, const char* message, const std::string& file_name = {},
                 const std::string& problem = {}) {
  Backend& backend = screen.backend();
  backend.release_terminal();
  if (*message != '\0') backend.write_stdout(message);
  if (!problem.empty()) report_file_problem(file_name, problem);
  backend.exit_program(status);
}

void fail(Screen& screen, const char* message) { end_program(screen, 1, message); }

// Opens name for reading when it is a regular file. Opening never blocks,
// so a FIFO or a device under that name is refused, not waited on.
int open_regular_file(FileOps& files, const std::string& name) {
  const int fd = files.open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return -1;
  struct stat info {};
  if (files.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    files.close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

// party.sav, or where it is missing a name that differs from it only in
// case; the name opened goes to chosen.
int open_party_file(FileOps& files, std::string& chosen) {
  int fd = open_regular_file(files, kPartyFileName);
  if (fd >= 0 || errno != ENOENT) {
    chosen = kPartyFileName;
    return fd;
  }
  for (const std::string& variant : party_file_case_variants(files)) {
    fd = open_regular_file(files, variant);
    if (fd >= 0) {
      chosen = variant;
      return fd;
    }
  }
  return -1;
}

}  // namespace

void load_party(Screen& screen, Party& party, FileOps& files, std::string& name) {
  screen.alert_tone();
  std::string chosen;
  const int fd = open_party_file(files, chosen);
  if (fd < 0) return fail(screen, "\nCannot open saved game file.\n");
  // A file that cannot be read whole is treated as one that cannot be opened:
  // a half-read image saved later would wipe the rest of the file.
  const ssize_t got = read_up_to(files, fd, party.image.data(), kPartyFileSize);
  files.close(fd);
  if (got < 0) return fail(screen, "\nCannot open saved game file.\n");
  name = chosen;
  screen.done_tone();
}

void save_party(Screen& screen, const Party& party, FileOps& files, const std::string& name) {
  screen.alert_tone();
  const ReplaceResult result = replace_file_contents(files, name, party.image.data(), kPartyFileSize);
  if (!result.replaced) return end_program(screen, 1, "\nCannot create saved game file.\n", name, result.problem);
  screen.done_tone();
  // Saved, but a crash could still undo it: the user hears so at once, as the
  // program ends.
  if (!result.problem.empty()) end_program(screen, 0, "", name, result.problem);
}

}  // namespace varnethil
