#include "screen/field_editor.h"

#include <cstring>

namespace varnethil {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27, kTab = 9, kBackspace = 8;
constexpr std::uint8_t kScanBackTab = 15, kScanHome = 71, kScanUp = 72, kScanPageUp = 73, kScanLeft = 75,
                       kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPageDown = 81, kScanDelete = 83,
                       kScanF11 = 133, kScanF12 = 134;

class FieldEdit {
 public:
  FieldEdit(Screen& screen, char* text, int row, int column, Colours colours, int width, bool* edited)
      : screen_(screen), text_(text), row_(row), column_(column), colours_(colours), width_(width),
        edited_(edited) {}

  FieldExit run();

 private:
  void place(int position) { screen_.set_text_place(row_, column_ + position, colours_); }
  void show_char(int position, char c) {
    place(position);
    const char one[2] = {c, '\0'};
    screen_.write_text(one);
  }
  void show_text() {
    place(0);
    screen_.write_text(text_);
  }
  void type(char c);
  void type_pasted(const std::string& text);
  void delete_at_cursor();
  // Kept up to date key by key, so the caller's flag is right however the
  // edit ends.
  void mark_changed() {
    changed_ = true;
    if (edited_) *edited_ = true;
  }

  Screen& screen_;
  char* text_;
  int row_, column_;
  Colours colours_;
  int width_;
  bool* edited_;
  int p_ = 0;
  bool typed_ = false;
  bool changed_ = false;
  int pad_start_ = 0;  // where a short text's NUL stood
};

void FieldEdit::type(char c) {
  if (p_ == width_) {
    screen_.alert_tone();
    return;
  }
  if (!typed_) {
    for (int i = 0; i < width_; ++i) {
      text_[i] = ' ';
      show_char(i, ' ');
    }
    p_ = 0;
    typed_ = true;
  }
  text_[p_] = c;
  show_char(p_, c);
  ++p_;
  mark_changed();
}

// A paste is typed as keys are, but as one key: what does not fit is dropped
// without the alert, and the keys that would end the edit ('[' and ']') or
// mean nothing in a field are dropped, never typed.
void FieldEdit::type_pasted(const std::string& text) {
  for (const char c : text) {
    if (p_ == width_) return;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || c == '[' || c == ']') continue;
    type(c);
  }
}

void FieldEdit::delete_at_cursor() {
  for (int i = p_; i <= width_ - 2; ++i) text_[i] = text_[i + 1];
  text_[width_ - 1] = ' ';
  text_[width_] = '\0';
  show_text();
  mark_changed();
}

FieldExit FieldEdit::run() {
  if (edited_) *edited_ = false;
  // A text shorter than the field is padded with blanks, so nothing that lay
  // after its NUL can become part of the result and the field shows blanks
  // there. A longer text is shown whole, then cut to the width.
  const bool short_text = std::memchr(text_, '\0', static_cast<std::size_t>(width_)) != nullptr;
  screen_.set_cursor_visible(true);
  show_text();
  if (short_text) {
    const std::size_t length = std::strlen(text_);
    for (int i = static_cast<int>(length); i < width_; ++i) text_[i] = ' ';
    text_[width_] = '\0';
    show_text();
    // Left unchanged, the caller gets the text back as it was passed.
    pad_start_ = static_cast<int>(length);
  }
  text_[width_] = '\0';
  p_ = 0;
  typed_ = false;

  auto finish = [&](FieldExit code) {
    if (short_text && !changed_) text_[pad_start_] = '\0';
    return code;
  };

  for (;;) {
    place(p_);
    const std::uint8_t key = screen_.read_key();
    std::uint8_t scan = 0;
    if (key == 0) scan = screen_.read_key();
    // Taken before the keys waiting are dropped: one of them may be a paste.
    const std::string pasted = scan == kPasteScanCode ? screen_.take_pasted_text() : std::string();
    screen_.discard_waiting_keys();

    if (key != 0) {
      switch (key) {
        case kEnter:
          text_[width_] = '\0';
          return finish(FIELD_ENTER);
        case kEscape:
          return finish(FIELD_ESCAPE);
        case kTab:
          return finish(FIELD_TAB);
        case '[':
          return finish(FIELD_F11);
        case ']':
          return finish(FIELD_F12);
        case kBackspace:
          if (p_ == 0) {
            screen_.alert_tone();
          } else {
            --p_;
            show_char(p_, ' ');
            text_[p_] = ' ';
            mark_changed();
          }
          break;
        default:
          if (key >= 32 && key <= 126) type(static_cast<char>(key));
          break;
      }
      continue;
    }
    switch (scan) {
      case kScanBackTab:
        return finish(FIELD_BACK_TAB);
      case kScanUp:
        return finish(FIELD_UP);
      case kScanDown:
        return finish(FIELD_DOWN);
      case kScanPageUp:
        return finish(FIELD_PAGE_UP);
      case kScanPageDown:
        return finish(FIELD_PAGE_DOWN);
      case kScanF11:
        return finish(FIELD_F11);
      case kScanF12:
        return finish(FIELD_F12);
      case kScanHome:
        p_ = 0;
        break;
      case kScanEnd:
        p_ = width_;
        break;
      case kScanLeft:
        if (p_ > 0)
          --p_;
        else
          screen_.alert_tone();
        break;
      case kScanRight:
        if (p_ < width_)
          ++p_;
        else
          screen_.alert_tone();
        break;
      case kScanDelete:
        delete_at_cursor();
        break;
      case kPasteScanCode:
        type_pasted(pasted);
        break;
      default:
        break;
    }
  }
}

}  // namespace

FieldExit edit_field(Screen& screen, char* text, int row, int column, int foreground, int background, int width,
                     bool* edited) {
  FieldEdit edit(screen, text, row, column, Colours{foreground, background}, width, edited);
  return edit.run();
}

}  // namespace varnethil
