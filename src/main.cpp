// The editor on a real terminal.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "menu/main_menu.h"
#include "party/file_ops.h"
#include "party/party_image.h"
#include "platform/command_line.h"
#include "platform/program_end.h"
#include "platform/terminal/terminal_backend.h"
#include "platform/write_all.h"
#include "screen/screen.h"

int main(int argc, char** argv) {
  // Before the terminal checks: a usage error or --help needs no terminal,
  // and leaves it untouched.
  const varnethil::CommandLine command = varnethil::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (command.action != varnethil::CommandAction::kEdit) return varnethil::answer_command_line(command, stdout, stderr);

  std::string problem;
  const auto backend = varnethil::TerminalBackend::open(problem);
  if (!backend) {
    std::fprintf(stderr, "varnethil: %s\n", problem.c_str());
    return 1;
  }
  try {
    varnethil::Screen screen(*backend);
    varnethil::Party party;
    varnethil::PosixFileOps files;
    varnethil::App app{screen, party, files};
    app.party_path = command.path;
    varnethil::run_program(app);
  } catch (const varnethil::ProgramEnd& end) {
    // What the program says last shows on the user's own screen.
    backend->release_terminal();
    varnethil::write_all(STDOUT_FILENO, end.out);
    varnethil::write_all(STDERR_FILENO, end.err);
    return end.status;
  }
}
