/*
 * Runs the program inside an xterm on a private virtual X display and lets a test send shell
 * commands to that display from outside. start_xterm fills a temporary directory with a party file
 * and a launcher script, forks xvfb-run and waits until the command has written the display's name
 * to a file there. That name and the authority file beside it are what later commands need to
 * reach the display, so they work only after start_xterm has finished. TearDown stops the
 * processes before it removes the directory they use.
 */
#include "e2e/xterm_under_xvfb.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"

namespace varnethil::e2e {

namespace fs = std::filesystem;

bool tool_installed(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t start_display(const std::filesystem::path& auth, const std::string& command) {
  const pid_t display = ::fork();
  // setsid makes the child the leader of a process group numbered by its own pid, which lets
  // stop_display signal the whole group through the negated pid. _exit is reached only if the exec
  // fails, and skips the test process's own exit handlers.
  if (display == 0) {
    ::setsid();
    ::execlp("xvfb-run", "xvfb-run", "-a", "-f", auth.c_str(), "-s", "-screen 0 1024x768x24", "sh", "-c",
             command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return display;
}

void stop_display(pid_t display) {
  // The value -1, from before a start or a failed fork, would turn the kill below on process 1,
  // and 0 on the tests' own group.
  if (display <= 0) return;
  ::kill(-display, SIGTERM);
  ::waitpid(display, nullptr, 0);
}

void XtermDisplay::start_xterm(const std::string& xterm_options, const std::string& after_program) {
  for (const char* tool : {"xvfb-run", "Xvfb", "xterm", "xdotool"})
    ASSERT_TRUE(tool_installed(tool)) << tool << " is not installed";
  // mkdtemp overwrites the X's in place, so the path has to be a modifiable string.
  std::string pattern = (fs::temp_directory_path() / "varnethil-xterm-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  write_party_file(dir_ / "party.sav", sample_party());
  // Its process id recorded, for waits on its key reads.
  const std::string program =
      "sh -c 'echo $$ > pid.tmp; mv pid.tmp pid; exec env VARNETHIL_SOUND=none LC_ALL=C.UTF-8 \"$0\"' "
      "'" VARNETHIL_PROGRAM "'";
  // With nothing to run afterwards the shell is replaced by the program; otherwise it stays to run
  // after_program, still in the case's directory.
  std::ofstream(dir_ / "program.sh") << "#!/bin/sh\ncd '" << dir_.string() << "' && "
                                     << (after_program.empty() ? "exec " + program : program + "; " + after_program)
                                     << "\n";
  fs::permissions(dir_ / "program.sh", fs::perms::owner_all);
  const std::string command = "echo \"$DISPLAY\" >'" + (dir_ / "display").string() +
                              "' && exec xterm -tn xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 10 -b 0 "
                              "-bw 0 +sb " +
                              xterm_options + " -e '" + (dir_ / "program.sh").string() + "'";
  xvfb_ = start_display(dir_ / "xauth", command);
  ASSERT_GE(xvfb_, 0);
  // The redirection creates the file before echo fills it, and an empty name would still leave a
  // newline, so more than one byte is required.
  ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "display") && fs::file_size(dir_ / "display") > 1; }));
  std::ifstream(dir_ / "display") >> display_;
}

void XtermDisplay::TearDown() {
  stop_display(xvfb_);
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

int XtermDisplay::x_command(const std::string& command) const {
  return display_command(display_, dir_ / "xauth", command);
}

bool XtermDisplay::wait_for_key_read() const {
  return wait_for([&] {
    // The file appears by a rename, so it is either absent or complete, and the recorded id
    // survives the execs that lead to the program.
    std::ifstream file(dir_ / "pid");
    pid_t pid = -1;
    return file >> pid && pid > 0 && waits_for_key(pid);
  });
}

std::string XtermDisplay::x_output(const std::string& command) const {
  return display_output(display_, dir_ / "xauth", command);
}

namespace {
std::string on_display(const std::string& display, const fs::path& auth, const std::string& command) {
  return "DISPLAY=" + display + " XAUTHORITY='" + auth.string() + "' " + command;
}
}  // namespace

int display_command(const std::string& display, const fs::path& auth, const std::string& command) {
  // This is the raw status from system(): 0 means success, but exit code 1 comes back as 256 on
  // Linux.
  return std::system((on_display(display, auth, command) + " >/dev/null 2>&1").c_str());
}

std::string display_output(const std::string& display, const fs::path& auth, const std::string& command) {
  FILE* pipe = ::popen((on_display(display, auth, command) + " 2>/dev/null").c_str(), "r");
  // A failed popen gives the same empty string as a command that prints nothing; trailing newlines
  // are kept for the caller to strip.
  if (pipe == nullptr) return {};
  std::string output;
  char text[256];
  while (std::fgets(text, sizeof text, pipe) != nullptr) output += text;
  ::pclose(pipe);
  return output;
}

}  // namespace varnethil::e2e
