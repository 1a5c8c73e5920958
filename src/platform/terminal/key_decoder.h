#pragma once
// Turns the bytes a terminal sends for keys into the screen layer's keys:
// ordinary characters as themselves, extended keys by their scan codes,
// pastes with their text. A pure parser over bytes with a virtual clock: each prefix of the
// pending bytes is a complete key, a partial one that may still grow, or no
// known sequence at all. A lone Esc is told from the start of a sequence by
// time alone: when no further byte comes within the escape delay. A
// bracketed paste decodes as one key that holds its text.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/key.h"
#include "platform/terminal/paste_collector.h"

namespace varnethil {

// What a sequence stands for.
struct DecodedKey {
  bool extended;
  std::uint8_t code;  // the character, or the scan code when extended

  static constexpr DecodedKey ordinary(std::uint8_t c) { return {false, c}; }
  static constexpr DecodedKey scan(std::uint8_t s) { return {true, s}; }
  Key key() const { return extended ? Key::ext(code) : Key::ch(static_cast<char>(code)); }
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

constexpr int kDefaultEscapeDelayMs = 50;

// No key's sequence is longer (the longest a terminal sends for one is about
// a dozen bytes). A sequence that runs on past it is one unknown key, and
// what is left of it is dropped up to its final byte.
constexpr std::size_t kLongestSequence = 32;

class KeyDecoder {
 public:
  // Knows no escape sequence until define() adds them: the terminal's
  // capabilities hold those of the keys the screens use.
  explicit KeyDecoder(int escape_delay_ms = kDefaultEscapeDelayMs);

  // Adds (or replaces) an escape sequence. Sequences that do not start with
  // ESC, or are ESC alone, are ignored: single bytes decode by fixed rules.
  void define(std::string_view sequence, DecodedKey key);

  // Bytes that arrived at now_ms. Decodes all that can be decided.
  void feed(std::span<const std::uint8_t> bytes, std::int32_t now_ms);
  void feed(std::string_view bytes, std::int32_t now_ms);
  // Time passing: resolves a pending sequence whose delay is over.
  void advance(std::int32_t now_ms);

  // When advance() will next decide something (a pending Esc or sequence,
  // or a paste whose end has not come).
  std::optional<std::int32_t> deadline_ms() const;
  // A key is decoded or on its way: a decoded key, a pending Esc or
  // sequence, or a paste still arriving (not the dropped rest of a cut one).
  bool key_pending() const;

  bool has_key() const { return !output_.empty(); }
  std::size_t keys_ready() const { return output_.size(); }
  Key take_key();
  // Drops every decoded key; what is still pending stays.
  void drop_decoded() { output_.clear(); }
  // Drops every decoded key and every pending one.
  void clear();
  // Ctrl-L came since the last call. It asks the terminal to be drawn
  // again and is no key of the screens': it never reaches the decoded bytes.
  bool take_redraw_request() { return std::exchange(redraw_requested_, false); }

  // The work done so far: bytes and table entries looked at. Lets a test
  // bound what decoding costs without timing it.
  std::uint64_t steps() const { return steps_; }

 private:
  enum class Match { kComplete, kPartial };
  struct Result {
    Match match;
    std::size_t length = 0;  // bytes consumed when complete
    DecodedKey key{true, 0};
  };
  // Decodes what is pending; once timed_out (the escape delay is over since
  // the last byte) a pending Esc or partial sequence is decided too.
  void decode(std::int32_t now_ms, bool timed_out);
  Result match_escape(std::string_view pending) const;
  void emit(Key key);
  void emit_finished_paste(std::int32_t now_ms);

  int escape_delay_ms_;
  std::map<std::string, DecodedKey, std::less<>> sequences_;
  std::string pending_;
  std::int32_t last_arrival_ms_ = 0;
  std::deque<Key> output_;

  PasteCollector paste_;
  bool skipping_ = false;  // inside an overlong sequence, already decoded
  bool redraw_requested_ = false;
  mutable std::uint64_t steps_ = 0;
};

// The escape delay: ESCDELAY from the environment (milliseconds) when set to
// a number, else the default.
int escape_delay_from(const char* escdelay_value);

}  // namespace varnethil
