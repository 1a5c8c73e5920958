/*
 * A small terminal emulator that applies a program's output to a grid of cells. feed runs each
 * byte through a state machine that prints glyphs, acts on control characters, or collects an
 * escape sequence and hands its last byte to escape_final or csi_final. Those change the shared
 * cursor, pen and scroll region, and the cell changes of scrolling and clearing end in erase. The
 * cells form one row-major array, so the cell at row r, column c is at r * columns_ + c. Answers
 * to queries gather in replies_ until take_replies fetches them.
 */
#include "vt_screen.h"

#include <algorithm>

#include "platform/utf8.h"

namespace bench {
namespace {

// DEC special graphics for 0x60-0x7E, as G0 shows them after ESC ( 0.
constexpr char32_t kLineDrawing[31] = {
    U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼', U'⎺',
    U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};

// 0xA0 is the no-break space, which shows nothing either.
bool is_blank(char32_t glyph) { return glyph == U' ' || glyph == 0xA0; }

}  // namespace

bool looks_same(const VtCell& a, const VtCell& b) {
  if (a.glyph != b.glyph || a.pen.background != b.pen.background || a.pen.attributes != b.pen.attributes)
    return false;
  // A blank shows no foreground unless it is reversed or underlined.
  if (is_blank(a.glyph) && !(a.pen.attributes & (kReverse | kUnderline))) return true;
  return a.pen.foreground == b.pen.foreground;
}

VtScreen::VtScreen(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(rows * columns), saved_main_(cells_), bottom_(rows - 1) {}

// The swap empties replies_, so each answer is handed out once.
std::string VtScreen::take_replies() {
  std::string out;
  out.swap(replies_);
  return out;
}

std::string VtScreen::row_text(int row) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) out += varnethil::utf8_encode(cell(row, c).glyph);
  return out;
}

bool VtScreen::contains(const std::string& text) const {
  for (int r = 0; r < rows_; ++r)
    if (row_text(r).find(text) != std::string::npos) return true;
  return false;
}

// The parser state lives in members, so a sequence or a UTF-8 character may be split between two
// calls.
void VtScreen::feed(const char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    switch (state_) {
      case State::kGround:
        if (utf8_left_ > 0) {
          if ((b & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: E2 94 80 goes 0x2, 0x94, 0x2500, which is '─'.
            utf8_value_ = (utf8_value_ << 6) | (b & 0x3F);
            if (--utf8_left_ == 0) print(utf8_value_);
            continue;
          }
          // The character was cut short: a replacement glyph stands for it, and the current byte
          // is then handled from the start as usual.
          utf8_left_ = 0;
          print(0xFFFD);
        }
        if (b == 0x1B) {
          state_ = State::kEscape;
          intermediate_ = 0;
        } else if (b < 0x20 || b == 0x7F) {
          control(b);
        } else if (b < 0x80) {
          // With line drawing on, 'q' (0x71) picks entry 17, '─'. Bytes outside 0x60-0x7E print as
          // themselves.
          print(line_drawing_ && b >= 0x60 && b <= 0x7E ? kLineDrawing[b - 0x60] : char32_t{b});
        } else if ((b & 0xE0) == 0xC0) {
          utf8_value_ = b & 0x1F, utf8_left_ = 1;
        } else if ((b & 0xF0) == 0xE0) {
          utf8_value_ = b & 0x0F, utf8_left_ = 2;
        } else if ((b & 0xF8) == 0xF0) {
          utf8_value_ = b & 0x07, utf8_left_ = 3;
        } else {
          print(0xFFFD);
        }
        break;
      case State::kEscape:
        if (b == '[') {
          state_ = State::kCsi;
          params_.clear();
          param_started_ = false;
          private_marker_ = 0;
          intermediate_ = 0;
        } else if (b == ']' || b == 'P' || b == '_' || b == '^' || b == 'X') {
          // These open strings such as window titles, whose contents must be swallowed rather than
          // printed.
          state_ = State::kString;
        } else if (b >= 0x20 && b <= 0x2F) {
          intermediate_ = static_cast<char>(b);
          state_ = State::kEscapeCharset;
        } else {
          // The state is set before the call because ESC c replaces the whole object.
          state_ = State::kGround;
          escape_final(b);
        }
        break;
      case State::kEscapeCharset:
        // Only the G0 set is tracked. Other designations, such as ESC ) 0, still have their final
        // byte consumed here so that it is not printed.
        if (intermediate_ == '(') line_drawing_ = b == '0';
        state_ = State::kGround;
        break;
      case State::kCsi:
        if (b >= '0' && b <= '9') {
          if (!param_started_) params_.push_back(0), param_started_ = true;
          // The cap keeps a long run of digits from overflowing int and bounds the loop of the
          // repeat command.
          params_.back() = std::min(params_.back() * 10 + (b - '0'), 100000);
        } else if (b == ';' || b == ':') {
          // -1 marks a parameter left empty: "5;;3" gives 5, -1, 3. An empty one at the end adds
          // no entry, so "5;" gives just 5.
          if (!param_started_) params_.push_back(-1);
          param_started_ = false;
        } else if (b >= 0x3C && b <= 0x3F) {
          private_marker_ = static_cast<char>(b);
        } else if (b >= 0x20 && b <= 0x2F) {
          intermediate_ = static_cast<char>(b);
        } else if (b >= 0x40 && b <= 0x7E) {
          state_ = State::kGround;
          csi_final(b);
        } else if (b == 0x1B) {
          // An escape abandons the unfinished sequence and begins a new one.
          state_ = State::kEscape;
        } else if (b < 0x20) {
          control(b);  // controls act even inside a sequence
        }
        break;
      case State::kString:
        // A string ends with BEL or with ESC and a backslash; an ESC followed by something else
        // goes back to skipping.
        if (b == 0x07) state_ = State::kGround;
        else if (b == 0x1B) state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        state_ = b == '\\' ? State::kGround : State::kString;
        break;
    }
  }
}

void VtScreen::print(char32_t glyph) {
  // The wrap is delayed: a glyph in the last column leaves the cursor there and only sets the
  // flag. So on 80 columns the 80th glyph does not scroll the bottom row; the 81st does.
  if (wrap_pending_) {
    column_ = 0;
    line_feed();
    wrap_pending_ = false;
  }
  cells_[row_ * columns_ + column_] = VtCell{glyph, pen_};
  last_glyph_ = glyph;
  if (column_ == columns_ - 1)
    wrap_pending_ = true;
  else
    ++column_;
}

void VtScreen::control(unsigned char byte) {
  switch (byte) {
    case 0x07: ++bells_; break;
    case 0x08:
      if (column_ > 0) --column_;
      wrap_pending_ = false;
      break;
    case 0x09:
      // Tab stops are every 8 columns: from column 3 to 8, from 8 to 16, and no further than the
      // last column.
      column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
      wrap_pending_ = false;
      break;
    case 0x0A: case 0x0B: case 0x0C:
      // The column stays as it is; a return to column 0 needs its own carriage return.
      line_feed();
      wrap_pending_ = false;
      break;
    case 0x0D:
      column_ = 0;
      wrap_pending_ = false;
      break;
    default: break;
  }
}

void VtScreen::escape_final(unsigned char byte) {
  switch (byte) {
    case '7':
      // One save slot serves ESC 7, CSI s and mode 1049, so a later save by any of them overwrites
      // an earlier one.
      saved_row_ = row_, saved_column_ = column_, saved_pen_ = pen_;
      break;
    case '8':
      // No clamping is needed: the saved position was inside the screen, whose size stays fixed.
      row_ = saved_row_, column_ = saved_column_, pen_ = saved_pen_;
      wrap_pending_ = false;
      break;
    case 'D': line_feed(); break;
    case 'E':
      column_ = 0;
      line_feed();
      break;
    case 'M': reverse_index(); break;
    // Full reset: apart from the size, everything returns to its starting value, including the
    // scroll region, the modes and the bell count.
    case 'c':
      *this = VtScreen(rows_, columns_);
      break;
    default: break;  // keypad modes and the rest change nothing shown
  }
}

int VtScreen::param(std::size_t i, int fallback) const {
  // Missing, empty (-1) and zero parameters all give the fallback, so CSI 0 A moves up one row
  // just as CSI A does.
  return i < params_.size() && params_[i] > 0 ? params_[i] : fallback;
}

// Cursor moves stop at the edges of the screen, not of the scroll region, and cancel a pending
// wrap.
void VtScreen::clamp_cursor() {
  row_ = std::clamp(row_, 0, rows_ - 1);
  column_ = std::clamp(column_, 0, columns_ - 1);
  wrap_pending_ = false;
}

void VtScreen::csi_final(unsigned char byte) {
  if (private_marker_ == '?') {
    if (byte == 'h' || byte == 'l') set_mode(byte == 'h');
    return;
  }
  // Without this, CSI > 4 ; 1 m, a keyboard setting, would be taken for underline and bold.
  if (private_marker_ || intermediate_) return;  // key-reporting and other settings
  const int n = param(0, 1);
  const int line = row_ * columns_;
  switch (byte) {
    case '@': {
      // Limited to what is left of the row: 5 blanks at column 78 of 80 become 2.
      const int count = std::min(n, columns_ - column_);
      auto first = cells_.begin() + line + column_, last = cells_.begin() + line + columns_;
      // The cells move right over themselves, so they are copied from the end. In a six-column row
      // "abcdef", inserting 2 at column 2 gives "ab  cd".
      std::move_backward(first, last - count, last);
      erase(line + column_, line + column_ + count);
      wrap_pending_ = false;
      break;
    }
    case 'A': row_ -= n, clamp_cursor(); break;
    case 'B': case 'e': row_ += n, clamp_cursor(); break;
    case 'C': case 'a': column_ += n, clamp_cursor(); break;
    case 'D': column_ -= n, clamp_cursor(); break;
    case 'E': row_ += n, column_ = 0, clamp_cursor(); break;
    case 'F': row_ -= n, column_ = 0, clamp_cursor(); break;
    case 'G': case '`': column_ = n - 1, clamp_cursor(); break;
    case 'd': row_ = n - 1, clamp_cursor(); break;
    case 'H': case 'f':
      // The sequence counts from 1 and the members from 0: CSI 5 H goes to row 4, column 0.
      row_ = param(0, 1) - 1, column_ = param(1, 1) - 1;
      clamp_cursor();
      break;
    case 'J': {
      // Read directly because param would turn an explicit 0 into its fallback. Mode 0 clears from
      // the cursor on, mode 1 up to and including it, others the whole screen; the cursor does not
      // move.
      const int mode = params_.empty() ? 0 : std::max(params_[0], 0);
      const int here = line + column_;
      if (mode == 0) erase(here, rows_ * columns_);
      else if (mode == 1) erase(0, here + 1);
      else erase(0, rows_ * columns_);
      break;
    }
    case 'K': {
      const int mode = params_.empty() ? 0 : std::max(params_[0], 0);
      if (mode == 0) erase(line + column_, line + columns_);
      else if (mode == 1) erase(line, line + column_ + 1);
      else erase(line, line + columns_);
      break;
    }
    case 'L':
      // Inserting lines is scrolling the part of the region from the cursor's row down, so rows
      // above it and below the region stay put. Outside the region no rows move.
      if (row_ >= top_ && row_ <= bottom_) scroll_down(row_, bottom_, n);
      column_ = 0, wrap_pending_ = false;
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) scroll_up(row_, bottom_, n);
      column_ = 0, wrap_pending_ = false;
      break;
    case 'P': {
      const int count = std::min(n, columns_ - column_);
      auto first = cells_.begin() + line + column_, last = cells_.begin() + line + columns_;
      // Deleting closes the gap from the right: "abcdef" less 2 at column 1 becomes "adef" and two
      // blanks.
      std::move(first + count, last, first);
      erase(line + columns_ - count, line + columns_);
      wrap_pending_ = false;
      break;
    }
    case 'S': scroll_up(top_, bottom_, n); break;
    case 'T': scroll_down(top_, bottom_, n); break;
    case 'X': erase(line + column_, line + std::min(columns_, column_ + n)); break;
    case 'b':
      // Going through print lets the repeated glyph wrap, scroll and take the current pen like one
      // sent by the program.
      for (int i = 0; i < n; ++i) print(last_glyph_);
      break;
    case 'm': sgr(); break;
    case 'n':
      // The report counts from 1, so the top left corner is answered as 1;1.
      if (param(0, 0) == 6) replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(column_ + 1) + "R";
      break;
    case 'c': replies_ += "\x1b[?1;2c"; break;
    case 'r':
      top_ = param(0, 1) - 1, bottom_ = param(1, rows_) - 1;
      // On 24 rows, CSI 2 ; 10 r gives rows 1 to 9. A region of fewer than two rows or past the
      // last row falls back to the full screen.
      if (top_ >= bottom_ || bottom_ >= rows_) top_ = 0, bottom_ = rows_ - 1;
      row_ = 0, column_ = 0, wrap_pending_ = false;
      break;
    // Unlike ESC 7, this saves the position without the pen.
    case 's': saved_row_ = row_, saved_column_ = column_; break;
    case 'u': row_ = saved_row_, column_ = saved_column_, clamp_cursor(); break;
    default: break;
  }
}

void VtScreen::set_mode(bool on) {
  // One sequence may carry several modes, and each is switched in turn.
  for (int mode : params_) {
    switch (mode) {
      case 1: application_cursor_keys_ = on; break;
      case 25: cursor_visible_ = on; break;
      case 47: case 1047: case 1049:
        // Entering twice would otherwise overwrite saved_main_ with the alternate screen and lose
        // the main one.
        if (on == alternate_) break;
        if (on) {
          if (mode == 1049) saved_row_ = row_, saved_column_ = column_, saved_pen_ = pen_;
          // There is one live grid: the main screen is copied away here and copied back on
          // leaving, when the alternate contents are dropped.
          saved_main_ = cells_;
          erase(0, rows_ * columns_);
        } else {
          cells_ = saved_main_;
          if (mode == 1049) row_ = saved_row_, column_ = saved_column_, pen_ = saved_pen_;
        }
        alternate_ = on;
        break;
      default: break;
    }
  }
}

void VtScreen::sgr() {
  if (params_.empty()) {
    pen_ = Pen{};
    return;
  }
  for (std::size_t i = 0; i < params_.size(); ++i) {
    // An empty parameter counts as 0, a reset, so 1;;4 ends with underline alone.
    const int p = std::max(params_[i], 0);
    // Reads the colour after 38 or 48 and moves i past what it used. In 38;5;196;1 the foreground
    // becomes 196 and the loop goes on at 1, bold; without the skip the 5 would switch on
    // blinking.
    auto extended = [&](int& colour) {
      if (i + 2 < params_.size() + 0 && params_[i + 1] == 5) {
        colour = std::max(params_[i + 2], 0);
        i += 2;
      } else if (i + 4 < params_.size() && params_[i + 1] == 2) {
        // Bit 24 keeps direct colours apart from the indexes 0-255: 2;255;128;0 gives 0x1FF8000.
        colour = 0x1000000 | (std::max(params_[i + 2], 0) << 16) | (std::max(params_[i + 3], 0) << 8) |
                 std::max(params_[i + 4], 0);
        i += 4;
      }
    };
    if (p == 0) pen_ = Pen{};
    else if (p == 1) pen_.attributes |= kBold;
    else if (p == 2) pen_.attributes |= kDim;
    else if (p == 4) pen_.attributes |= kUnderline;
    else if (p == 5) pen_.attributes |= kBlink;
    else if (p == 7) pen_.attributes |= kReverse;
    else if (p == 8) pen_.attributes |= kInvisible;
    else if (p == 22) pen_.attributes &= ~(kBold | kDim);
    else if (p == 24) pen_.attributes &= ~kUnderline;
    else if (p == 25) pen_.attributes &= ~kBlink;
    else if (p == 27) pen_.attributes &= ~kReverse;
    else if (p == 28) pen_.attributes &= ~kInvisible;
    else if (p >= 30 && p <= 37) pen_.foreground = p - 30;
    else if (p == 38) extended(pen_.foreground);
    else if (p == 39) pen_.foreground = -1;
    else if (p >= 40 && p <= 47) pen_.background = p - 40;
    else if (p == 48) extended(pen_.background);
    else if (p == 49) pen_.background = -1;
    else if (p >= 90 && p <= 97) pen_.foreground = p - 90 + 8;
    else if (p >= 100 && p <= 107) pen_.background = p - 100 + 8;
  }
}

void VtScreen::line_feed() {
  // Only the region's last row scrolls. Below the region the cursor moves down and then stays on
  // the last row of the screen without scrolling.
  if (row_ == bottom_)
    scroll_up(top_, bottom_, 1);
  else if (row_ < rows_ - 1)
    ++row_;
}

void VtScreen::reverse_index() {
  // The mirror image of line_feed: at the region's first row its contents move down, elsewhere the
  // cursor moves up.
  if (row_ == top_)
    scroll_down(top_, bottom_, 1);
  else if (row_ > 0)
    --row_;
}

void VtScreen::scroll_up(int top, int bottom, int count) {
  // A count above the height would move cells from outside the region; at exactly the height
  // nothing moves and the whole region is blanked.
  count = std::min(count, bottom - top + 1);
  auto first = cells_.begin() + top * columns_, last = cells_.begin() + (bottom + 1) * columns_;
  // For rows 1 to 9 and a count of 3, rows 4-9 move to 1-6, and rows 7-9 are then blanked.
  std::move(first + count * columns_, last, first);
  erase((bottom + 1 - count) * columns_, (bottom + 1) * columns_);
}

void VtScreen::scroll_down(int top, int bottom, int count) {
  count = std::min(count, bottom - top + 1);
  auto first = cells_.begin() + top * columns_, last = cells_.begin() + (bottom + 1) * columns_;
  // The rows move towards the end over themselves, so the copy runs backwards. For rows 1 to 9 and
  // a count of 3, rows 1-6 go to 4-9 and rows 1-3 are blanked.
  std::move_backward(first, last - count * columns_, last);
  erase(top * columns_, (top + count) * columns_);
}

// Takes cell indexes with `to` excluded, so a range may run across rows. Blanks keep the pen's
// background but neither its foreground nor its attributes, so clearing under a blue background
// paints blue.
void VtScreen::erase(int from, int to) {
  const VtCell blank{U' ', Pen{-1, pen_.background, 0}};
  for (int i = std::max(from, 0); i < std::min(to, rows_ * columns_); ++i) cells_[i] = blank;
}

}  // namespace bench
