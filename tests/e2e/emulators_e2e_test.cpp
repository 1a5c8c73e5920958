// The program in real terminal emulators on a virtual X display, each with
// the TERM it sets: keys typed into the window edit a count and save, and
// party.sav holds exactly that edit. Every key is typed once the program has
// read the one before and waits for the next. The window's name, read back
// from the display, names the file while the program edits where the
// program sets it, and is the user's own again once it has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/party_fixture.h"
#include "e2e/tmux_session.h"
#include "e2e/traced_process.h"
#include "e2e/xterm_under_xvfb.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Emulator {
  const char* name;
  const char* tool;          // must be installed
  const char* command;       // runs the program script given after it in an 80x25 window at the corner
  const char* term;          // the TERM the program finds
  bool titled;               // the program names the window there
  const char* framing = "";  // what the emulator puts before a title in the window's name
};
void PrintTo(const Emulator& e, std::ostream* out) { *out << e.name; }

const Emulator kEmulators[] = {
    {"Xterm", "xterm", "xterm -geometry 80x25+0+0 -e", "xterm", true},
    {"Urxvt", "urxvt", "urxvt -geometry 80x25+0+0 -e", "rxvt-unicode-256color", false},
    {"St", "st", "st -g 80x25+0+0 -e", "st-256color", false},
    {"Mlterm", "mlterm", "mlterm -g 80x25+0+0 -e", "mlterm", true},
    {"Kitty", "kitty", "kitty -o remember_window_size=no -o initial_window_width=80c -o initial_window_height=25c -e",
     "xterm-kitty", true},
    {"Xfce4TerminalVte", "xfce4-terminal", "xfce4-terminal --disable-server --geometry=80x25+0+0 -x", "xterm-256color",
     true, "Terminal - "},
    {"ScreenInXterm", "screen", "xterm -geometry 80x25+0+0 -e screen -U", "screen", false},
};

template <typename Condition>
bool wait_for(Condition condition, std::chrono::seconds deadline = 30s) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return condition();
}

std::string file_text(const fs::path& path) {
  std::ifstream file(path);
  std::string text;
  std::getline(file, text);
  return text;
}

bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_field, name, state;
  return stat >> pid_field >> name >> state && state != "Z";
}

class InEmulator : public ::testing::TestWithParam<Emulator> {
 protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "Xvfb", "xdotool", GetParam().tool})
      ASSERT_TRUE(tool_installed(tool)) << tool << " is not installed";
    std::string pattern = (fs::temp_directory_path() / "varnethil-emulator-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write_party_file(dir_ / "party.sav", sample_party());
    // exec keeps the inner shell's process: its number is the program's.
    // The window stays open after it, showing the name it then has.
    // The window is named first as a shell's prompt names it.
    std::ofstream(dir_ / "program.sh") << "#!/bin/sh\nprintf '\\033]2;user title\\033\\\\'\necho \"$TERM\" >'"
                                       << (dir_ / "term").string() << "'\ncd '" << dir_.string()
                                       << "' && sh -c 'echo $$ >pid; exec env VARNETHIL_SOUND=none LC_ALL=C.UTF-8 "
                                          "\"$0\"' '" VARNETHIL_PROGRAM "'\ntouch ended\nexec sleep 600\n";
    fs::permissions(dir_ / "program.sh", fs::perms::owner_all);
    // No window manager: the window stands at the display's corner.
    const std::string command = "echo \"$DISPLAY\" >'" + (dir_ / "display").string() + "' && exec " +
                                GetParam().command + " '" + (dir_ / "program.sh").string() + "'";
    xvfb_ = start_display(dir_ / "xauth", command);
    ASSERT_GE(xvfb_, 0);
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "display") && fs::file_size(dir_ / "display") > 1; }));
    display_ = file_text(dir_ / "display");
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "pid") && fs::file_size(dir_ / "pid") > 1; }))
        << "the program did not start";
    pid_ = static_cast<pid_t>(std::atoi(file_text(dir_ / "pid").c_str()));
  }

  void TearDown() override {
    stop_display(xvfb_);
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  // Types one key (an X key name) once the program waits, and waits until
  // it has been read.
  ::testing::AssertionResult type(const std::string& key) const {
    if (!wait_for([this] { return waits_for_key(pid_); }))
      return ::testing::AssertionFailure() << "the program never waited for " << key;
    const long reads = reads_made(pid_);
    // The pointer over the window first: with no window manager, the
    // window under it takes the keys.
    if (display_command(display_, dir_ / "xauth", "xdotool mousemove 20 20 key " + key) != 0)
      return ::testing::AssertionFailure() << "xdotool could not type " << key;
    if (!wait_for([&] { return reads_made(pid_) > reads || !running(pid_); }))
      return ::testing::AssertionFailure() << key << " never reached the program";
    return ::testing::AssertionSuccess();
  }

  // The names of the display's windows, one a line.
  std::string window_names() const {
    return display_output(display_, dir_ / "xauth", "xdotool search --name . getwindowname %@");
  }
  bool window_named(const std::string& name) const {
    const std::string names = "\n" + window_names();
    return names.find("\n" + std::string(GetParam().framing) + name + "\n") != std::string::npos;
  }

  fs::path dir_;
  pid_t xvfb_ = -1;
  std::string display_;
  pid_t pid_ = -1;
};

TEST_P(InEmulator, KeysEditACountAndTheSaveHoldsExactlyThatEdit) {
  EXPECT_EQ(file_text(dir_ / "term"), GetParam().term);
  // The armour screen, its first count 7, back to the menu, Quit & Save and
  // yes to the question.
  for (const char* key : {"Down", "Return", "7", "Return"}) ASSERT_TRUE(type(key));
  ASSERT_TRUE(wait_for([this] { return waits_for_key(pid_); }));
  if (GetParam().titled)
    EXPECT_TRUE(wait_for([&] { return window_named("varnethil: party.sav (changed)"); })) << window_names();
  else
    EXPECT_EQ(window_names().find("varnethil"), std::string::npos) << window_names();
  for (const char* key : {"Escape", "End", "Return", "Return"}) ASSERT_TRUE(type(key));
  ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "ended"); })) << "the program did not end";
  EXPECT_TRUE(wait_for([&] { return window_named("user title"); })) << window_names();

  PartyImage expected = sample_party();
  expected.armour_counts[0].set(7);
  write_party_file(dir_ / "expected.sav", expected);
  EXPECT_EQ(read_file_bytes(dir_ / "party.sav"), read_file_bytes(dir_ / "expected.sav"));
}

INSTANTIATE_TEST_SUITE_P(Emulators, InEmulator, ::testing::ValuesIn(kEmulators),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnethil::e2e
