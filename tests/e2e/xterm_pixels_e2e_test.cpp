// The colours as a user of Debian's xterm sees them: xterm (TERM=xterm, 8
// colours, its default palette) on a virtual X display, its window read back
// pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/xterm_under_xvfb.h"
#include "platform/terminal/colour_mapping.h"
#include "support/terminal_palettes.h"

namespace varnethil::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Rows run from the top, three bytes to a pixel: at a width of 1024, pixel (2, 1) starts at byte
// (1024 + 2) * 3 = 3078. Nothing checks the range, so callers must keep x and y inside the
// picture.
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
  // Exactly one whitespace byte parts the header from the pixels. Left in, it would shift every
  // colour by a byte; skipping more could eat pixels whose value happens to be that of a blank.
  in.get();
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  // A file cut short fails here, so a half-written picture counts as none.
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

// The squared distance is enough to rank colours, so no root is taken.
int distance(Rgb a, Rgb b) { return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b); }

// The colours a cell is drawn in: its background is its commonest pixel,
// its glyph the pixel farthest from that (the edges of a glyph are blended).
struct CellColours {
  Rgb foreground, background;
};

// xterm in its own session on a private X display, the program in it.
class XtermUnderXvfb : public XtermDisplay {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tool_installed("import")) << "import is not installed";
    ASSERT_NO_FATAL_FAILURE(start_xterm());
  }

  // The root window is taken, and xterm stands at its corner, so pixel (0, 0) is also the first
  // pixel of the first cell.
  std::optional<Image> capture() const {
    const fs::path file = dir_ / "window.ppm";
    if (x_command("import -window root -depth 8 ppm:'" + file.string() + "'") != 0) return std::nullopt;
    return read_ppm(file);
  }

  // The cell size: the window's, which its 80x25 cells fill.
  bool find_cells() {
    int width = 0, height = 0;
    std::istringstream geometry(x_output("xdotool search --class xterm getwindowgeometry --shell"));
    for (std::string line; std::getline(geometry, line);) {
      std::sscanf(line.c_str(), "WIDTH=%d", &width);
      std::sscanf(line.c_str(), "HEIGHT=%d", &height);
    }
    cell_width_ = width / 80;
    cell_height_ = height / 25;
    return cell_width_ > 0 && cell_height_ > 0 && width % 80 == 0 && height % 25 == 0;
  }

  // Rows and columns count from 1: with 8x16 cells, row 7, column 32 covers x 248 to 255 and y 96
  // to 111. find_cells must have succeeded first, or there are no pixels to count.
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
    // Starting from the background, a blank cell gives the same colour for both.
    Rgb foreground = background;
    for (const auto& [count, pixel] : counts)
      if (distance(pixel, background) > distance(foreground, background)) foreground = pixel;
    return {foreground, background};
  }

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
  // Kept outside the lambda so that the picture that ended the wait is the one judged below and
  // named in a failure.
  std::optional<Image> image;
  const auto shows = [&](int row, int column, const CellColours& wanted) {
    image = capture();
    // The size is checked before cell_colours reads any pixel. Only the background is waited for;
    // the glyph's colour is left to the checks after the wait.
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
  // The samples share one running program, so their order matters: each one's keys carry on from
  // the screen the last one left.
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
    // Checked apart from the table, so a pair that matches it but is too faint still fails.
    EXPECT_GE(ratio, 3.0) << sample.what;
  }
}

}  // namespace
}  // namespace varnethil::e2e
