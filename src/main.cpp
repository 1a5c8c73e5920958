// The editor on a real terminal.
#include <cstdio>

#include "app/app.h"
#include "menu/main_menu.h"
#include "party/file_ops.h"
#include "party/party_image.h"
#include "platform/terminal/terminal_backend.h"
#include "screen/screen.h"

int main() {
  std::string problem;
  const auto backend = varnethil::TerminalBackend::open(problem);
  if (!backend) {
    std::fprintf(stderr, "varnethil: %s\n", problem.c_str());
    return 1;
  }
  varnethil::Screen screen(*backend);
  varnethil::Party party;
  varnethil::PosixFileOps files;
  varnethil::App app{screen, party, files};
  varnethil::run_program(app);
}
