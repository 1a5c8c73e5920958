// Draws every screen of the program as an SVG picture for the README: for
// each row of the screen list it starts the real program on the headless
// backend (fixed date, the generated party), types the keys that reach the
// screen, and renders the screen the program shows when it waits for the
// next key.
//
//   screen_svg OUT_DIR                  write OUT_DIR/<name>.svg
//   screen_svg OUT_DIR --compare DIR    also fail when DIR's pictures differ

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program_end.h"
#include "menu/main_menu.h"
#include "party/file_ops.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/screen_svg.h"
#include "screen/screen.h"
#include "tools/party_generator.h"
#include "tools/screen_walk/key_words.h"
#include "tools/screen_walk/screen_walk.h"

namespace fs = std::filesystem;
using namespace varnethil;

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "screen_svg: %s\n", message.c_str());
  std::exit(1);
}

Key key_of(const std::string& word, const char* screen) {
  const std::optional<Key> key = key_named(word);
  if (!key) fail("unknown key \"" + word + "\" on the way to " + screen);
  return *key;
}

// Runs the program from start-up through the keys that reach the screen; the
// screen as shown when it asks for the key after the last one.
std::string picture(const WalkRow& shot) {
  HeadlessBackend backend;
  for (const std::string& word : keys_to_screen(shot.name)) backend.press(key_of(word, shot.name));
  Screen screen{backend};
  Party party;
  PosixFileOps files;
  App app{screen, party, files};
  try {
    run_program(app);
  } catch (const ScriptEnded&) {
    return screen_to_svg(backend.last_frame() ? *backend.last_frame() : screen.model());
  } catch (const ProgramEnd& exit) {
    fail(std::string("the keys for ") + shot.name + " ended the program (status " + std::to_string(exit.status) + ")");
  }
  fail(std::string("the program returned during ") + shot.name);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--compare"))
    fail("usage: screen_svg OUT_DIR [--compare COMMITTED_DIR]");
  const fs::path out_dir = fs::absolute(argv[1]);
  const fs::path compare_dir = argc == 4 ? fs::absolute(argv[3]) : fs::path();
  fs::create_directories(out_dir);

  // The program reads party.sav from the current directory.
  std::string work_template = (fs::temp_directory_path() / "screen_svg.XXXXXX").string();
  if (!mkdtemp(work_template.data())) fail("cannot make a working directory");
  const fs::path work_dir = work_template;
  if (!write_party_file((work_dir / "party.sav").string(), PartyOptions{})) fail("cannot write party.sav");
  if (chdir(work_dir.c_str()) != 0) fail("cannot enter the working directory");

  std::set<std::string> produced;
  for (const WalkRow& shot : walk_rows) {
    const std::string file = std::string(shot.name) + ".svg";
    std::ofstream(out_dir / file, std::ios::binary) << picture(shot);
    produced.insert(file);
  }
  fs::remove_all(work_dir);

  if (compare_dir.empty()) return 0;
  int drifted = 0;
  for (const std::string& file : produced) {
    if (!fs::exists(compare_dir / file)) {
      std::fprintf(stderr, "missing: %s\n", (compare_dir / file).c_str());
      ++drifted;
    } else if (read_file(compare_dir / file) != read_file(out_dir / file)) {
      std::fprintf(stderr, "out of date: %s (new picture: %s)\n", (compare_dir / file).c_str(),
                   (out_dir / file).c_str());
      ++drifted;
    }
  }
  for (const auto& entry : fs::directory_iterator(compare_dir)) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() == ".svg" && !produced.count(file)) {
      std::fprintf(stderr, "no longer drawn: %s\n", entry.path().c_str());
      ++drifted;
    }
  }
  if (drifted) {
    std::fprintf(stderr,
                 "The screen pictures no longer match the program. Regenerate them with\n"
                 "  cmake --build build --target screens\n"
                 "and commit docs/screens.\n");
    return 1;
  }
  return 0;
}
