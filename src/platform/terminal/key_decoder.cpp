#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <cstdlib>

namespace varnethil {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
using namespace scan_codes;

DecodedKey single_byte(std::uint8_t byte) {
  switch (byte) {
    case 127: return DecodedKey::ordinary(8);  // Backspace, whatever the terminal sends
    case 10: return DecodedKey::ordinary(13);  // Enter where the terminal sends LF
    case 0:
      // Ctrl+Space: no character the screens know, so an unknown key.
      return DecodedKey::scan(kUnknown);
    default: return DecodedKey::ordinary(byte);
  }
}

}  // namespace

int escape_delay_from(const char* escdelay_value) {
  if (escdelay_value == nullptr || *escdelay_value == '\0') return kDefaultEscapeDelayMs;
  char* end = nullptr;
  const long value = std::strtol(escdelay_value, &end, 10);
  if (*end != '\0' || value < 0) return kDefaultEscapeDelayMs;
  return value > 10000 ? 10000 : static_cast<int>(value);
}

KeyDecoder::KeyDecoder(int escape_delay_ms) : escape_delay_ms_(escape_delay_ms) {}

void KeyDecoder::define(std::string_view sequence, DecodedKey key) {
  if (sequence.size() < 2 || static_cast<std::uint8_t>(sequence[0]) != kEsc) return;
  sequences_.insert_or_assign(std::string(sequence), key);
}

void KeyDecoder::feed(std::string_view bytes, std::int32_t now_ms) {
  feed(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), now_ms);
}

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::int32_t now_ms) {
  // What was pending before these bytes came may have timed out already.
  advance(now_ms);
  if (bytes.empty()) return;
  // An overlong sequence that stopped short has ended: what comes later is
  // new keys.
  if (skipping_ && now_ms - last_arrival_ms_ >= escape_delay_ms_) skipping_ = false;
  pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  last_arrival_ms_ = now_ms;
  decode(now_ms, false);
}

void KeyDecoder::advance(std::int32_t now_ms) {
  if (paste_.active()) emit_finished_paste(now_ms);
  if (pending_.empty()) return;
  decode(now_ms, now_ms - last_arrival_ms_ >= escape_delay_ms_);
}

std::optional<std::int32_t> KeyDecoder::deadline_ms() const {
  if (paste_.active()) return paste_.deadline_ms();
  if (pending_.empty()) return std::nullopt;
  return last_arrival_ms_ + escape_delay_ms_;
}

bool KeyDecoder::key_pending() const { return has_key() || paste_.collecting() || !pending_.empty(); }

Key KeyDecoder::take_key() {
  Key key = std::move(output_.front());
  output_.pop_front();
  return key;
}

void KeyDecoder::clear() {
  output_.clear();
  pending_.clear();
  paste_.clear();
  skipping_ = false;
}

void KeyDecoder::emit(Key key) {
  constexpr std::uint8_t kCtrlL = 12;
  if (key == Key::ch(kCtrlL)) {
    redraw_requested_ = true;
    return;
  }
  output_.push_back(std::move(key));
}

void KeyDecoder::emit_finished_paste(std::int32_t now_ms) {
  std::optional<std::string> text = paste_.take_finished(now_ms);
  if (text) emit(Key::paste(std::move(*text)));
}

void KeyDecoder::decode(std::int32_t now_ms, bool timed_out) {
  std::size_t at = 0;  // pending_ before it is decoded; erased once at the end
  while (at < pending_.size()) {
    ++steps_;
    const std::string_view rest = std::string_view(pending_).substr(at);
    if (paste_.active()) {
      at += paste_.take(rest);
      emit_finished_paste(now_ms);
      continue;
    }
    if (rest.starts_with(kPasteStart)) {
      skipping_ = false;
      paste_.start(now_ms);
      at += kPasteStart.size();
      continue;
    }
    const auto first = static_cast<std::uint8_t>(rest[0]);
    if (skipping_) {
      // The rest of an overlong control sequence, up to its final byte.
      if (first >= 0x20 && first <= 0x3F) {
        ++at;
        continue;
      }
      skipping_ = false;
      if (first >= 0x40 && first <= 0x7E) ++at;
      continue;
    }
    if (first != kEsc) {
      emit(single_byte(first).key());
      ++at;
      continue;
    }
    // One key's bytes: they end at the next Esc, which starts a key of its
    // own, and no key runs past kLongestSequence.
    const std::size_t next_esc = rest.find(static_cast<char>(kEsc), 1);
    const std::string_view key = rest.substr(0, std::min({next_esc, rest.size(), kLongestSequence}));
    const Result result = match_escape(key);
    if (result.match == Match::kComplete) {
      emit(result.key.key());
      at += result.length;
      continue;
    }
    if (key.size() == kLongestSequence) {
      emit(Key::ext(kUnknown));
      at += key.size();
      skipping_ = true;
      continue;
    }
    if (!timed_out && next_esc == std::string_view::npos) break;
    if (key.size() == 1) {
      emit(Key::ch(kEsc));  // a lone Esc
      ++at;
      continue;
    }
    // A sequence that stopped short: the longest known key it starts with,
    // else one unknown key for all of it.
    std::size_t best = 0;
    DecodedKey best_key = DecodedKey::scan(kUnknown);
    for (const auto& [sequence, known] : sequences_) {
      ++steps_;
      if (sequence.size() > best && key.starts_with(sequence)) {
        best = sequence.size();
        best_key = known;
      }
    }
    emit(best_key.key());
    at += best == 0 ? key.size() : best;
  }
  steps_ += pending_.size() - at;  // the bytes the erase moves
  pending_.erase(0, at);
}

KeyDecoder::Result KeyDecoder::match_escape(std::string_view s) const {
  const Result partial{Match::kPartial};
  auto complete = [](std::size_t length, DecodedKey key) { return Result{Match::kComplete, length, key}; };
  const DecodedKey unknown = DecodedKey::scan(kUnknown);

  // Known sequences first: wait while one could still grow out of s.
  std::size_t best = 0;
  DecodedKey best_key = unknown;
  for (auto it = sequences_.lower_bound(s.substr(0, 2)); it != sequences_.end(); ++it) {
    ++steps_;
    const std::string& sequence = it->first;
    if (!sequence.starts_with(s.substr(0, 2))) break;
    if (sequence.size() > s.size() && sequence.starts_with(s)) return partial;
    if (sequence.size() > best && s.starts_with(sequence)) {
      best = sequence.size();
      best_key = it->second;
    }
  }
  if (best > 0) return complete(best, best_key);
  if (s.size() < 2) return partial;

  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t second = at(1);
  if (second == kEsc) return complete(1, DecodedKey::ordinary(kEsc));  // Esc pressed twice

  if (second == '[' || second == 'O') {
    std::size_t i = 2;
    if (second == '[' && i < s.size() && at(i) == '[') {
      // The Linux console's function-key form: one more byte.
      return s.size() < 4 ? partial : complete(4, unknown);
    }
    // Control sequence: parameter bytes, intermediate bytes, a final byte.
    while (i < s.size() && at(i) >= 0x30 && at(i) <= 0x3F) ++i;
    while (i < s.size() && at(i) >= 0x20 && at(i) <= 0x2F) ++i;
    steps_ += i;
    if (i == s.size()) return partial;
    if (at(i) >= 0x40 && at(i) <= 0x7E) return complete(i + 1, unknown);
    return complete(i, unknown);  // broken off: the stray byte decodes afresh
  }

  if (second >= 0xC0 && second <= 0xF7) {
    // Alt with a multi-byte character: take the whole character.
    const std::size_t expected = second >= 0xF0 ? 3 : second >= 0xE0 ? 2 : 1;
    std::size_t i = 2;
    while (i < s.size() && i < 2 + expected && (at(i) & 0xC0) == 0x80) ++i;
    if (i == s.size() && i < 2 + expected) return partial;
    return complete(i, unknown);
  }
  return complete(2, unknown);  // Alt with a single byte
}

}  // namespace varnethil
