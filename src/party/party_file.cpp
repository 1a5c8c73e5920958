#include "party/party_file.h"

#include <fcntl.h>

#include "party/file_ops.h"
#include "shell/app.h"

namespace varnethil {

void load_party(App& app) {
  app.screen.alert_tone();
  const int fd = app.files.open(kPartyFileName, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0) {
    app.screen.backend().release_terminal();
    app.screen.backend().write_stdout("\nCannot open saved game file.\n");
    app.screen.backend().exit_program(1);
  }
  std::size_t filled = 0;
  while (filled < kPartyFileSize) {
    const ssize_t got = app.files.read(fd, app.party.image.data() + filled, kPartyFileSize - filled);
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  app.files.close(fd);
  app.screen.done_tone();
}

void save_party(App& app) {
  app.screen.alert_tone();
  const int fd = app.files.open(kPartyFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    app.screen.backend().release_terminal();
    app.screen.backend().write_stdout("\nCannot create saved game file.\n");
    app.screen.backend().exit_program(1);
  }
  app.files.write(fd, app.party.image.data(), kPartyFileSize);
  app.files.close(fd);
  app.screen.done_tone();
}

}  // namespace varnethil
