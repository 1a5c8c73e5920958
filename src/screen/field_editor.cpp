#include "screen/field_editor.h"

#include <cstring>

#include "platform/key.h"

namespace varnethil {
namespace {

constexpr std::uint8_t kEnter = 13, kEscape = 27, kTab = 9, kBackspace = 8;

class FieldEdit {
 public:
  FieldEdit(Screen& screen, EditText& text, int row, int column, Colours colours)
      : screen_(screen), text_(text.chars()), row_(row), column_(column), colours_(colours), width_(text.width()) {}

  FieldResult run();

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
  void mark_edited() { edited_ = true; }

  Screen& screen_;
  char* text_;
  int row_, column_;
  Colours colours_;
  int width_;
  int position_ = 0;  // the cursor's, from 0
  // The first character typed has blanked the field: the rest follow it.
  bool started_afresh_ = false;
  bool edited_ = false;
  int pad_start_ = 0;  // where a short text's NUL stood
};

void FieldEdit::type(char c) {
  if (position_ == width_) {
    screen_.alert_tone();
    return;
  }
  if (!started_afresh_) {
    for (int i = 0; i < width_; ++i) {
      text_[i] = ' ';
      show_char(i, ' ');
    }
    position_ = 0;
    started_afresh_ = true;
  }
  text_[position_] = c;
  show_char(position_, c);
  ++position_;
  mark_edited();
}

// A paste is typed as keys are, but as one key: what does not fit is dropped
// without the alert, and the keys that would end the edit ('[' and ']') or
// mean nothing in a field are dropped, never typed.
void FieldEdit::type_pasted(const std::string& text) {
  for (const char c : text) {
    if (position_ == width_) return;
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte > 126 || c == '[' || c == ']') continue;
    type(c);
  }
}

void FieldEdit::delete_at_cursor() {
  for (int i = position_; i <= width_ - 2; ++i) text_[i] = text_[i + 1];
  text_[width_ - 1] = ' ';
  text_[width_] = '\0';
  show_text();
  mark_edited();
}

FieldResult FieldEdit::run() {
  // A text shorter than the field is padded with blanks, so nothing that lay
  // after its NUL can become part of the result and the field shows blanks
  // there. A longer text is shown whole, then cut to the width.
  const bool short_text = std::memchr(text_, '\0', static_cast<std::size_t>(width_)) != nullptr;
  screen_.set_cursor_visible(true);
  if (short_text) {
    const std::size_t length = std::strlen(text_);
    for (int i = static_cast<int>(length); i < width_; ++i) text_[i] = ' ';
    text_[width_] = '\0';
    show_text();
    // Left unchanged, the caller gets the text back as it was passed.
    pad_start_ = static_cast<int>(length);
  } else {
    show_text();
    text_[width_] = '\0';
  }
  position_ = 0;
  started_afresh_ = false;

  auto finish = [&](FieldExit code) {
    if (short_text && !edited_) text_[pad_start_] = '\0';
    return FieldResult{code, edited_};
  };

  for (;;) {
    place(position_);
    const Key key = screen_.read_key();
    screen_.discard_waiting_keys();

    if (key.is_paste()) {
      type_pasted(key.text);
      continue;
    }
    if (key.is_character()) {
      switch (key.code) {
        case kEnter: text_[width_] = '\0'; return finish(FieldExit::FIELD_ENTER);
        case kEscape: return finish(FieldExit::FIELD_ESCAPE);
        case kTab: return finish(FieldExit::FIELD_TAB);
        case '[': return finish(FieldExit::FIELD_F11);
        case ']': return finish(FieldExit::FIELD_F12);
        case kBackspace:
          if (position_ == 0) {
            screen_.alert_tone();
          } else {
            --position_;
            show_char(position_, ' ');
            text_[position_] = ' ';
            mark_edited();
          }
          break;
        default:
          if (key.code >= 32 && key.code <= 126) type(static_cast<char>(key.code));
          break;
      }
      continue;
    }
    switch (key.code) {
      case scan_codes::kShiftTab: return finish(FieldExit::FIELD_BACK_TAB);
      case scan_codes::kUp: return finish(FieldExit::FIELD_UP);
      case scan_codes::kDown: return finish(FieldExit::FIELD_DOWN);
      case scan_codes::kPageUp: return finish(FieldExit::FIELD_PAGE_UP);
      case scan_codes::kPageDown: return finish(FieldExit::FIELD_PAGE_DOWN);
      case scan_codes::kF11: return finish(FieldExit::FIELD_F11);
      case scan_codes::kF12: return finish(FieldExit::FIELD_F12);
      case scan_codes::kHome: position_ = 0; break;
      case scan_codes::kEnd: position_ = width_; break;
      case scan_codes::kLeft:
        if (position_ > 0)
          --position_;
        else
          screen_.alert_tone();
        break;
      case scan_codes::kRight:
        if (position_ < width_)
          ++position_;
        else
          screen_.alert_tone();
        break;
      case scan_codes::kDelete: delete_at_cursor(); break;
      default: break;
    }
  }
}

}  // namespace

FieldMove field_move(FieldExit exit) {
  switch (exit) {
    case FieldExit::FIELD_ENTER: return FieldMove::kJudge;
    case FieldExit::FIELD_PAGE_DOWN:
    case FieldExit::FIELD_TAB:
    case FieldExit::FIELD_DOWN: return FieldMove::kNext;
    case FieldExit::FIELD_PAGE_UP:
    case FieldExit::FIELD_BACK_TAB:
    case FieldExit::FIELD_UP: return FieldMove::kPrevious;
    case FieldExit::FIELD_ESCAPE: return FieldMove::kLeave;
    case FieldExit::FIELD_F11:
    case FieldExit::FIELD_F12: break;
  }
  return FieldMove::kStay;
}

FieldResult edit_field(Screen& screen, EditText& text, int row, int column, Colours colours) {
  FieldEdit edit(screen, text, row, column, colours);
  return edit.run();
}

}  // namespace varnethil
