/*
 * Turns a screen model into one SVG picture, built up as text in a single string. Each row is
 * first cut into runs of equal background, drawn as rectangles; a second pass over the rows adds
 * glyph runs and block characters, and the cursor comes last. SVG paints in document order, so
 * that sequence decides what covers what. The helpers append to the caller's string and take their
 * colours from a table built at compile time.
 */
#include "platform/headless/screen_svg.h"

#include <array>
#include <cstddef>
#include <cstdio>

#include "platform/cp437_unicode.h"
#include "platform/text_palette.h"

namespace varnethil {
namespace {

// The palette as SVG colours ("#RRGGBB"), written out once at compile time.
constexpr std::array<std::array<char, 8>, 16> kPaletteHex = [] {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<std::array<char, 8>, 16> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Rgb rgb = kTextPalette[i];
    // Two hex digits per channel, so 170 becomes 10 and 10, "AA"; the closing zero lets data()
    // serve as a C string.
    table[i] = {'#',
                kDigits[rgb.r / 16],
                kDigits[rgb.r % 16],
                kDigits[rgb.g / 16],
                kDigits[rgb.g % 16],
                kDigits[rgb.b / 16],
                kDigits[rgb.b % 16],
                '\0'};
  }
  return table;
}();

// Where the glyph's baseline sits within a cell.
constexpr int kBaseline = 15;
// The text-mode cursor: two scan lines near the bottom of the cell.
constexpr int kCursorTop = 17;
constexpr int kCursorHeight = 2;

// Rows and columns count from 1: column 1 starts at x 0, column 3 two cell widths along.
int cell_x(int column) { return (column - 1) * kSvgCellWidth; }
int cell_y(int row) { return (row - 1) * kSvgCellHeight; }

void append_rect(std::string& out, int x, int y, int width, int height, int colour) {
  // Four ints of 11 characters each still make only 97 bytes with the terminator, so no line is
  // cut short.
  char line[128];
  std::snprintf(line, sizeof line, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y, width,
                height, text_mode_rgb(colour));
  out += line;
}

// These codes get no glyph; only the background rectangle shows.
bool is_blank(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }

// The block characters fill an exact part of the cell in the foreground.
bool is_block(std::uint8_t code) { return code >= 219 && code <= 223; }

void append_block(std::string& out, int row, int column, const Cell& cell) {
  const int x = cell_x(column), y = cell_y(row);
  // Integer halves: the two parts fill the cell exactly only while its width and height are even.
  const int half_w = kSvgCellWidth / 2, half_h = kSvgCellHeight / 2;
  switch (cell.code) {
    case 219: append_rect(out, x, y, kSvgCellWidth, kSvgCellHeight, cell.foreground); break;
    case 220: append_rect(out, x, y + half_h, kSvgCellWidth, half_h, cell.foreground); break;
    case 221: append_rect(out, x, y, half_w, kSvgCellHeight, cell.foreground); break;
    case 222: append_rect(out, x + half_w, y, half_w, kSvgCellHeight, cell.foreground); break;
    case 223: append_rect(out, x, y, kSvgCellWidth, half_h, cell.foreground); break;
  }
}

std::string xml_text(std::uint8_t code) {
  switch (code) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    default: return utf8_encode(cp437_glyph(code));
  }
}

void append_backgrounds(std::string& out, const ScreenModel& model, int row) {
  int start = 1;
  // Runs one column past the edge so that the last run is written too; the bounds test comes
  // first, so that column is never read. With backgrounds 1, 1, 4, column 3 closes a rectangle two
  // cells wide.
  for (int column = 2; column <= kScreenColumns + 1; ++column) {
    if (column <= kScreenColumns && model.cell(row, column).background == model.cell(row, start).background) continue;
    append_rect(out, cell_x(start), cell_y(row), (column - start) * kSvgCellWidth, kSvgCellHeight,
                model.cell(row, start).background);
    start = column;
  }
}

// One <text> per run of glyphs of one foreground; each glyph gets its own x
// so the grid holds whatever the font's advance.
void append_glyphs(std::string& out, const ScreenModel& model, int row) {
  int column = 1;
  while (column <= kScreenColumns) {
    const Cell& first = model.cell(row, column);
    if (is_blank(first.code) || is_block(first.code)) {
      if (is_block(first.code)) append_block(out, row, column, first);
      ++column;
      continue;
    }
    std::string xs, text;
    // The first cell always passes the test below, so column advances and the outer loop ends.
    for (; column <= kScreenColumns; ++column) {
      const Cell& cell = model.cell(row, column);
      if (is_blank(cell.code) || is_block(cell.code) || cell.foreground != first.foreground) break;
      if (!xs.empty()) xs += ' ';
      // One x per character, in step with text; an escape such as &amp; still counts as one
      // character.
      xs += std::to_string(cell_x(column));
      text += xml_text(cell.code);
    }
    out += "<text x=\"" + xs + "\" y=\"" + std::to_string(cell_y(row) + kBaseline) + "\" fill=\"" +
           text_mode_rgb(first.foreground) + "\">" + text + "</text>\n";
  }
}

}  // namespace

// Only the low four bits count, so 16 gives colour 0. The pointer is into the static table and
// stays valid.
const char* text_mode_rgb(int index) { return kPaletteHex[index & 15].data(); }

std::string screen_to_svg(const ScreenModel& model) {
  const int width = kScreenColumns * kSvgCellWidth, height = kScreenRows * kSvgCellHeight;
  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\" shape-rendering=\"crispEdges\" font-family=\"'DejaVu Sans Mono', 'Liberation Mono', monospace\" "
         "font-size=\"16\">\n";
  // All backgrounds go before any glyph, or a later rectangle could cover part of a neighbouring
  // glyph.
  for (int row = 1; row <= kScreenRows; ++row) append_backgrounds(out, model, row);
  for (int row = 1; row <= kScreenRows; ++row) append_glyphs(out, model, row);
  if (model.cursor_visible()) {
    const Cell& under = model.cell(model.row(), model.column());
    append_rect(out, cell_x(model.column()), cell_y(model.row()) + kCursorTop, kSvgCellWidth, kCursorHeight,
                under.foreground);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace varnethil
