// The editor on a real terminal, and the command line's front ends that
// need none.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program_end.h"
#include "base/write_all.h"
#include "cli/command_line.h"
#include "cli/print_fields.h"
#include "cli/set_fields.h"
#include "menu/main_menu.h"
#include "party/file_ops.h"
#include "party/party_image.h"
#include "platform/terminal/terminal_backend.h"
#include "screen/screen.h"

#if VARNETHIL_OWN_TERMINATE_HANDLER
namespace {

// An exception nothing caught: said plainly on the way out, then the end by
// SIGABRT, whose handler gives the terminal back.
[[noreturn]] void on_terminate() noexcept {
  const char* what = "not a standard exception";
  try {
    if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
    what = "none";
  } catch (const std::exception& exception) {
    what = exception.what();
  } catch (...) {
  }
  varnethil::write_all(STDERR_FILENO, std::string("varnethil: uncaught exception: ") + what + "\n");
  std::abort();
}

}  // namespace

// The C++ runtime's terminate handler starts as this variable's value; with
// it defined here, the runtime's own handler, and the demangler that one
// names exceptions with, stay out of the program.
namespace __cxxabiv1 {
std::terminate_handler __terminate_handler = on_terminate;
}  // namespace __cxxabiv1
#endif

int main(int argc, char** argv) {
  // The locale first: a usage error quotes the user's text by its charset.
  std::setlocale(LC_CTYPE, "");
  // Before the terminal checks: a usage error or --help needs no terminal,
  // and leaves it untouched.
  const varnethil::CommandLine command = varnethil::parse_command_line(
      std::vector<std::string>(argv + 1, argv + argc), [](const char* name) { return std::getenv(name); });
  varnethil::PosixFileOps files;
  switch (command.action) {
    case varnethil::CommandAction::kEdit: break;
    case varnethil::CommandAction::kPrint:
      return varnethil::print_fields(files, command.path, command.gets, stdout, stderr);
    case varnethil::CommandAction::kSet: return varnethil::set_fields(command, files, stdin, stderr);
    default: return varnethil::answer_command_line(command, stdout, stderr);
  }

  std::string problem;
  const auto backend = varnethil::TerminalBackend::open(problem);
  if (!backend) {
    std::fprintf(stderr, "varnethil: %s\n", problem.c_str());
    return varnethil::kExitFailure;
  }
  try {
    varnethil::Screen screen(*backend);
    varnethil::Party party;
    varnethil::App app{screen, party, files};
    app.party_path = command.path;
    app.backup_policy = command.backup;
    app.any_size = command.any_size;
    varnethil::run_program(app);
  } catch (const varnethil::ProgramEnd& end) {
    // What the program says last shows on the user's own screen.
    backend->release_terminal();
    varnethil::write_all(STDOUT_FILENO, end.out);
    varnethil::write_all(STDERR_FILENO, end.err);
    return end.status;
  }
}
