// Draws every screen of the program as an SVG picture for the README: each
// entry of the table below starts the real program on the headless backend
// (fixed date, the generated party), types its keys, and renders the screen
// the program shows when it waits for the next key.
//
//   screen_svg OUT_DIR                  write OUT_DIR/<name>.svg
//   screen_svg OUT_DIR --compare DIR    also fail when DIR's pictures differ
//
// Key scripts are words separated by blanks: a key name (Enter, Esc, Tab,
// Up, Down, Left, Right, Home, End, PgUp, PgDn, Del), a single character
// typed as itself, and NAME*N for N presses of the same key.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "menu/main_menu.h"
#include "party/file_ops.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/screen_svg.h"
#include "screen/screen.h"
#include "tools/party_generator.h"

namespace fs = std::filesystem;
using namespace varnethil;

namespace {

struct Shot {
  const char* name;
  const char* keys;
};

// One line per screen. The menu opens with the highlight on "Edit Player
// Stats"; the player editor asks its fields in the order name, hit points,
// max HP, experience, strength, dexterity, intelligence, magic, unknown,
// weapon, armour, sex, type, health, and Enter keeps a stored value.
const Shot kShots[] = {
    {"menu", ""},
    {"player_selection", "Enter"},
    {"player_sheet", "Enter 1 Enter"},
    {"weapon_options", "Enter 1 Enter Enter*9 Tab"},
    {"armour_options", "Enter 1 Enter Enter*10 Tab"},
    {"type_options", "Enter 1 Enter Enter*12 Tab"},
    {"armour", "Down Enter"},
    {"weapons", "Down*2 Enter"},
    {"spells", "Down*3 Enter"},
    {"reagents", "Down*4 Enter"},
    {"quest_items", "Down*5 Enter"},
    {"other_items", "Down*6 Enter"},
    {"save_question", "Down*2 Enter Enter Esc End Enter"},
};

const std::map<std::string, Key> kNamedKeys = {
    {"Enter", keys::enter}, {"Esc", keys::esc},   {"Tab", keys::tab},     {"Up", keys::up},
    {"Down", keys::down},   {"Left", keys::left}, {"Right", keys::right}, {"Home", keys::home},
    {"End", keys::end},     {"PgUp", keys::page_up}, {"PgDn", keys::page_down}, {"Del", keys::del},
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "screen_svg: %s\n", message.c_str());
  std::exit(1);
}

std::vector<Key> parse_script(const std::string& script) {
  std::vector<Key> out;
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    int count = 1;
    if (const auto star = word.find('*'); star != std::string::npos && star > 0) {
      count = std::atoi(word.c_str() + star + 1);
      word.resize(star);
    }
    Key key = Key::ch(word[0]);
    if (const auto named = kNamedKeys.find(word); named != kNamedKeys.end())
      key = named->second;
    else if (word.size() != 1)
      fail("unknown key \"" + word + "\" in script \"" + script + "\"");
    for (int i = 0; i < count; ++i) out.push_back(key);
  }
  return out;
}

// Runs the program from start-up through the script; the screen as shown
// when it asks for the key after the last one.
std::string picture(const Shot& shot) {
  HeadlessBackend backend;
  for (const Key& key : parse_script(shot.keys)) backend.press(key);
  Screen screen{backend};
  Party party;
  PosixFileOps files;
  App app{screen, party, files};
  try {
    run_program(app);
  } catch (const ScriptEnded&) {
    return screen_to_svg(backend.last_frame() ? *backend.last_frame() : screen.model());
  } catch (const ProgramExit& exit) {
    fail(std::string("the keys for ") + shot.name + " ended the program (status " +
         std::to_string(exit.status) + ")");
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
  for (const Shot& shot : kShots) {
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
