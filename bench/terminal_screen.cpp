/*
 * Wraps libvterm as a terminal without a display: bytes go in through feed, and snapshots of
 * cells, pen and cursor come out for comparison. Cursor visibility and bells arrive by callback
 * during parsing and are kept beside the terminal. All fed bytes are also kept, and each snapshot
 * records how many had come by then, so replay can rebuild that moment in a fresh terminal and try
 * other bytes from there. Replies and encoded keys share libvterm's one output buffer, which is
 * emptied by reading it.
 */
#include "terminal_screen.h"

#include <stdexcept>

#include "platform/cp437_unicode.h"

namespace bench {

namespace {

// Folds a colour into one comparable number: -1 for the default, 0 to 255 for indexed, and above
// that for direct colour, so red 255,0,0 becomes 0x1FF0000. The default is tested first because
// such a colour also carries a concrete value.
int colour_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  // Direct colour, kept apart from the 256 indexed ones.
  return 0x1000000 | (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
}

// Copies the state out, so the result stays valid after the terminal changes or is freed.
// Visibility is passed in because it is learnt from a callback, not read from the state here.
Snapshot take(VTerm* vt, VTermScreen* screen, int rows, int columns, bool cursor_visible) {
  Snapshot s;
  s.rows = rows;
  s.columns = columns;
  s.cells.resize(static_cast<std::size_t>(rows * columns));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{r, c}, &cell);
      // Cells lie row by row: with 80 columns, row 2, column 5 is index 165.
      Cell& out = s.cells[static_cast<std::size_t>(r * columns + c)];
      // A cell never written holds 0 and is stored as a space, so erased and blank cells compare
      // equal. Combining characters after the first code point are dropped.
      out.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
      out.pen.foreground = colour_index(cell.fg, true);
      out.pen.background = colour_index(cell.bg, false);
      out.pen.attributes = (cell.attrs.bold ? kBold : 0u) | (cell.attrs.underline ? kUnderline : 0u) |
                           (cell.attrs.blink ? kBlink : 0u) | (cell.attrs.reverse ? kReverse : 0u);
    }
  VTermState* state = vterm_obtain_state(vt);
  VTermPos cursor{};
  vterm_state_get_cursorpos(state, &cursor);
  s.cursor_row = cursor.row;
  s.cursor_column = cursor.col;
  s.cursor_visible = cursor_visible;
  VTermValue value{};
  const auto flag = [&](VTermAttr attr, unsigned bit) {
    vterm_state_get_penattr(state, attr, &value);
    // Underline is a number in libvterm, as it has several styles, while the other three are
    // booleans; the union member read must match.
    return (attr == VTERM_ATTR_UNDERLINE ? value.number != 0 : value.boolean != 0) ? bit : 0u;
  };
  s.pen.attributes = flag(VTERM_ATTR_BOLD, kBold) | flag(VTERM_ATTR_UNDERLINE, kUnderline) |
                     flag(VTERM_ATTR_BLINK, kBlink) | flag(VTERM_ATTR_REVERSE, kReverse);
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  s.pen.foreground = colour_index(value.color, true);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  s.pen.background = colour_index(value.color, false);
  return s;
}

// The caller owns the result and must free it with vterm_free, which frees the screen too.
VTerm* open_terminal(int rows, int columns, VTermScreen** screen) {
  VTerm* vt = vterm_new(rows, columns);
  if (vt == nullptr) throw std::runtime_error("vterm_new failed");
  vterm_set_utf8(vt, 1);
  *screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(*screen, 1);
  // libvterm needs this reset before the screen is used.
  vterm_screen_reset(*screen, 1);
  return vt;
}

}  // namespace

bool looks_same(const Cell& a, const Cell& b) {
  if (a.glyph != b.glyph || a.pen.background != b.pen.background || a.pen.attributes != b.pen.attributes) return false;
  // A blank shows no foreground unless it is reversed or underlined.
  if (a.glyph == U' ' && !(a.pen.attributes & (kReverse | kUnderline))) return true;
  // An "A" in colour 1 differs from an "A" in colour 2, while two plain spaces in those colours
  // have already matched above.
  return a.pen.foreground == b.pen.foreground;
}

// The text is UTF-8 and keeps trailing blanks, so a byte offset in it is not a column number once
// a glyph takes several bytes.
std::string Snapshot::row_text(int row) const {
  std::string out;
  for (int c = 0; c < columns; ++c) out += varnethil::utf8_encode(cell(row, c).glyph);
  return out;
}

// Rows are searched one at a time, so text wrapped onto a second row is not found.
bool Snapshot::contains(const std::string& text) const {
  for (int r = 0; r < rows; ++r)
    if (row_text(r).find(text) != std::string::npos) return true;
  return false;
}

// Compares size and visible cells; cursor, pen and history may differ.
bool Snapshot::looks_like(const Snapshot& other) const {
  if (rows != other.rows || columns != other.columns) return false;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (!looks_same(cells[i], other.cells[i])) return false;
  return true;
}

TerminalScreen::TerminalScreen(int rows, int columns) : rows_(rows), columns_(columns) {
  vt_ = open_terminal(rows, columns, &screen_);
  // Static because libvterm keeps the pointer rather than a copy. It also keeps this, so the
  // object must stay at one address while vt_ lives.
  static const VTermScreenCallbacks callbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &TerminalScreen::on_property,
      .bell = &TerminalScreen::on_bell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
}

TerminalScreen::~TerminalScreen() { vterm_free(vt_); }

int TerminalScreen::on_property(VTermProp property, VTermValue* value, void* self) {
  if (property == VTERM_PROP_CURSORVISIBLE) static_cast<TerminalScreen*>(self)->cursor_visible_ = value->boolean;
  return 1;
}

int TerminalScreen::on_bell(void* self) {
  ++static_cast<TerminalScreen*>(self)->bells_;
  return 1;
}

void TerminalScreen::feed(const char* bytes, std::size_t length) {
  history_.append(bytes, length);
  vterm_input_write(vt_, bytes, length);
}

Snapshot TerminalScreen::snapshot() const {
  Snapshot s = take(vt_, screen_, rows_, columns_, cursor_visible_);
  s.history = history_.size();
  return s;
}

std::string TerminalScreen::drain_output() {
  std::string out;
  char buffer[256];
  // Reads until nothing is left: 600 waiting bytes come as 256, 256 and 88, then 0 ends the loop.
  for (std::size_t n; (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  return out;
}

std::string TerminalScreen::take_replies() { return drain_output(); }

// The bytes for a key depend on modes the program has set, such as application cursor keys, so
// they come from the live terminal. Both parts leave its buffer here, and the caller must send
// them on.
std::string TerminalScreen::key(VTermKey key) {
  const std::string replies = drain_output();  // none are lost: they are owed first
  vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
  return replies + drain_output();
}

// The first history bytes of fed rebuild the earlier state, then more is applied; history must not
// exceed fed.size(). With history 600 and 40 more bytes the snapshot records 640. Replies raised
// on the way are discarded with the terminal.
Snapshot TerminalScreen::replay(int rows, int columns, const std::string& fed, std::size_t history,
                                const std::string& more) {
  VTermScreen* screen = nullptr;
  VTerm* vt = open_terminal(rows, columns, &screen);
  struct Visibility {
    bool visible = true;
  } visibility;
  // A local table is enough here, since the terminal is freed before the function returns.
  VTermScreenCallbacks callbacks{};
  callbacks.settermprop = [](VTermProp property, VTermValue* value, void* user) {
    if (property == VTERM_PROP_CURSORVISIBLE) static_cast<Visibility*>(user)->visible = value->boolean;
    return 1;
  };
  vterm_screen_set_callbacks(screen, &callbacks, &visibility);
  vterm_input_write(vt, fed.data(), history);
  vterm_input_write(vt, more.data(), more.size());
  Snapshot s = take(vt, screen, rows, columns, visibility.visible);
  s.history = history + more.size();
  vterm_free(vt);
  return s;
}

}  // namespace bench
