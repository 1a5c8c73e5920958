#pragma once
// The text one field edits: the field's width and the characters in it,
// held in room of its own, so no caller hands the editor a buffer of a size
// it must trust. Before an edit it may hold more than the width (a value
// from a file wider than its field, shown whole); the edit leaves at most
// the width.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace varnethil {

class EditText {
 public:
  // The most characters a text holds: a 16-byte name from a file that holds
  // no NUL, or a ten-digit number, fits with room to spare.
  static constexpr int kRoom = 31;

  // `width` is cut to 1..kRoom, `text` to kRoom bytes and to its first NUL.
  EditText(std::string_view text, int width) : width_(std::clamp(width, 1, kRoom)) {
    text = text.substr(0, std::min(text.find('\0'), static_cast<std::size_t>(kRoom)));
    text.copy(chars_, text.size());
    chars_[text.size()] = '\0';
  }

  int width() const { return width_; }
  std::string_view view() const { return chars_; }
  const char* c_str() const { return chars_; }
  std::string str() const { return chars_; }
  // What lies past the width goes.
  void cut_to_width() { chars_[std::min(std::strlen(chars_), static_cast<std::size_t>(width_))] = '\0'; }

  // For the field editor: kRoom + 1 bytes, NUL-terminated at every call.
  char* chars() { return chars_; }

 private:
  int width_;
  char chars_[kRoom + 1] = {};
};

}  // namespace varnethil
