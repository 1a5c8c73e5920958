// The colours as a user of Debian's xterm sees them: xterm (TERM=xterm, 8
// colours, its default palette) on a virtual X display, its window read back
// pixel by pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/party_fixture.h"
#include "platform/terminal/colour_mapping.h"
#include "support/terminal_palettes.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool tool_installed(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

// A binary PPM (P6, maxval 255), as `import ppm:` writes it.
std::optional<Image> read_ppm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Image image;
  if (!(in >> magic >> image.width >> image.height >> maxval) || magic != "P6" || maxval != 255) return std::nullopt;
  in.get();
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  if (!in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size())))
    return std::nullopt;
  return image;
}

bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string hex(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

int distance(Rgb a, Rgb b) { return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b); }

// The colours a cell is drawn in: its background is its commonest pixel,
// its glyph the pixel farthest from that (the edges of a glyph are blended).
struct CellColours {
  Rgb foreground, background;
};

// xterm in its own session on a private X display, the program in it.
class XtermUnderXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "Xvfb", "xterm", "import", "xdotool"})
      ASSERT_TRUE(tool_installed(tool)) << tool << " is not installed";
    std::string pattern = (fs::temp_directory_path() / "varnethil-xterm-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    write_party_file(dir_ / "party.sav", sample_party());
    std::ofstream(dir_ / "program.sh") << "#!/bin/sh\ncd '" << dir_.string()
                                       << "' && exec env VARNETHIL_SOUND=none LC_ALL=C.UTF-8 '" VARNETHIL_PROGRAM "'\n";
    fs::permissions(dir_ / "program.sh", fs::perms::owner_all);
    // No window manager: the window stands at the display's corner, with
    // neither border nor scroll bar, so its 80x25 cells fill it exactly.
    const std::string command = "echo \"$DISPLAY\" >'" + (dir_ / "display").string() +
                                "' && exec xterm -tn xterm -geometry 80x25+0+0 -fa 'DejaVu Sans Mono' -fs 10 -b 0 "
                                "-bw 0 +sb -e '" +
                                (dir_ / "program.sh").string() + "'";
    xvfb_ = ::fork();
    ASSERT_GE(xvfb_, 0);
    if (xvfb_ == 0) {
      ::setsid();
      const std::string auth = (dir_ / "xauth").string();
      ::execlp("xvfb-run", "xvfb-run", "-a", "-f", auth.c_str(), "-s", "-screen 0 1024x768x24", "sh", "-c",
               command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "display") && fs::file_size(dir_ / "display") > 1; }));
    std::ifstream(dir_ / "display") >> display_;
  }

  void TearDown() override {
    if (xvfb_ > 0) {
      ::kill(-xvfb_, SIGTERM);
      ::waitpid(xvfb_, nullptr, 0);
    }
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  template <typename Condition>
  static bool wait_for(Condition condition, std::chrono::seconds deadline = 20s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
      if (condition()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return condition();
  }

  int x_command(const std::string& command) const {
    const std::string line =
        "DISPLAY=" + display_ + " XAUTHORITY='" + (dir_ / "xauth").string() + "' " + command + " >/dev/null 2>&1";
    return std::system(line.c_str());
  }

  std::optional<Image> capture() const {
    const fs::path file = dir_ / "window.ppm";
    if (x_command("import -window root -depth 8 ppm:'" + file.string() + "'") != 0) return std::nullopt;
    return read_ppm(file);
  }

  void press(const std::string& key) const { ASSERT_EQ(x_command("xdotool key " + key), 0) << key; }

  // The cell size: the window's, which its 80x25 cells fill.
  bool find_cells() {
    const std::string line = "DISPLAY=" + display_ + " XAUTHORITY='" + (dir_ / "xauth").string() +
                             "' xdotool search --class xterm getwindowgeometry --shell 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (pipe == nullptr) return false;
    char text[256];
    int width = 0, height = 0;
    while (std::fgets(text, sizeof text, pipe) != nullptr) {
      std::sscanf(text, "WIDTH=%d", &width);
      std::sscanf(text, "HEIGHT=%d", &height);
    }
    ::pclose(pipe);
    cell_width_ = width / 80;
    cell_height_ = height / 25;
    return cell_width_ > 0 && cell_height_ > 0 && width % 80 == 0 && height % 25 == 0;
  }

  CellColours cell_colours(const Image& image, int row, int column) const {
    std::vector<std::pair<int, Rgb>> counts;
    for (int y = (row - 1) * cell_height_; y < row * cell_height_; ++y)
      for (int x = (column - 1) * cell_width_; x < column * cell_width_; ++x) {
        const Rgb pixel = image.at(x, y);
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.second == pixel; });
        if (found == counts.end())
          counts.emplace_back(1, pixel);
        else
          ++found->first;
      }
    const Rgb background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                             return a.first < b.first;
                           })->second;
    Rgb foreground = background;
    for (const auto& [count, pixel] : counts)
      if (distance(pixel, background) > distance(foreground, background)) foreground = pixel;
    return {foreground, background};
  }

  fs::path dir_;
  pid_t xvfb_ = -1;
  std::string display_;
  int cell_width_ = 0, cell_height_ = 0;
};

// What the table of colours says the cell shows on xterm's default palette
// at 8 colours, where bold text takes the bright colour.
CellColours expected_on_xterm(int foreground, int background) {
  const TerminalColours shown = map_colours(foreground, background, ColourDepth::kEight, AnsiPalette::kXterm);
  return {testing::kXtermPalette[shown.foreground + (shown.bold ? 8 : 0)], testing::kXtermPalette[shown.background]};
}

TEST_F(XtermUnderXvfb, TheHighlightAndAFieldShowTheirTableColoursLegibly) {
  ASSERT_TRUE(wait_for([&] { return find_cells(); })) << "no xterm window of 80x25 cells";
  std::optional<Image> image;
  const auto shows = [&](int row, int column, const CellColours& wanted) {
    image = capture();
    return image && image->width >= 80 * cell_width_ && image->height >= 25 * cell_height_ &&
           cell_colours(*image, row, column).background == wanted.background;
  };
  struct Sample {
    const char* what;
    int row, column, foreground, background;
    std::vector<std::string> keys_before;
  };
  const Sample samples[] = {
      {"menu highlight", 7, 32, 14, 6, {}},  // the E of "Edit Player Stats"
      // The second digit of the first count, being edited: the cursor covers the first.
      {"armour field", 5, 15, 15, 6, {"Down", "Return"}},
  };
  for (const Sample& sample : samples) {
    for (const std::string& key : sample.keys_before) press(key);
    const CellColours wanted = expected_on_xterm(sample.foreground, sample.background);
    ASSERT_TRUE(wait_for([&] { return shows(sample.row, sample.column, wanted); }))
        << sample.what << ": no cell on " << hex(wanted.background) << " but "
        << (image ? hex(cell_colours(*image, sample.row, sample.column).background) : std::string("no picture"));
    const CellColours read = cell_colours(*image, sample.row, sample.column);
    const double ratio = testing::contrast(read.foreground, read.background);
    std::printf("%s at (%d, %d): %s on %s, %.2f:1\n", sample.what, sample.row, sample.column,
                hex(read.foreground).c_str(), hex(read.background).c_str(), ratio);
    EXPECT_EQ(hex(read.foreground), hex(wanted.foreground)) << sample.what;
    EXPECT_EQ(hex(read.background), hex(wanted.background)) << sample.what;
    EXPECT_GE(ratio, 3.0) << sample.what;
  }
}

}  // namespace
}  // namespace varnethil::e2e
