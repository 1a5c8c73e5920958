#include "platform/terminal/paste_collector.h"

namespace varnethil {

void PasteCollector::start(std::int32_t now_ms) {
  clear();
  state_ = State::kCollecting;
  started_ms_ = now_ms;
}

void PasteCollector::keep(std::string_view bytes) {
  if (state_ != State::kCollecting) return;
  const std::size_t room = kMaxPasteBytes - text_.size();
  text_.append(bytes.substr(0, room));
  if (text_.size() == kMaxPasteBytes) {
    ended_ = true;
    state_ = State::kDropping;
  }
}

std::size_t PasteCollector::take(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size() && active(); ++i) {
    const char c = bytes[i];
    if (c == kPasteEnd[end_matched_]) {
      if (++end_matched_ < kPasteEnd.size()) continue;
      end_matched_ = 0;
      if (state_ == State::kCollecting) ended_ = true;
      state_ = State::kIdle;
      return i + 1;
    }
    // Not the end mark after all: what looked like its start is text. Only
    // its first byte is an Esc, so this byte can only start it afresh.
    keep(kPasteEnd.substr(0, end_matched_));
    end_matched_ = 0;
    if (c == kPasteEnd[0])
      end_matched_ = 1;
    else
      keep(std::string_view(&c, 1));
  }
  return bytes.size();
}

std::optional<std::string> PasteCollector::take_finished(std::int32_t now_ms) {
  if (active() && now_ms - started_ms_ >= kPasteTimeLimitMs) {
    // A part of an end mark that never came is not text either.
    if (state_ == State::kCollecting) ended_ = true;
    state_ = State::kIdle;
    end_matched_ = 0;
  }
  if (!ended_) return std::nullopt;
  ended_ = false;
  std::string text = std::move(text_);
  text_.clear();
  return text;
}

std::optional<std::int32_t> PasteCollector::deadline_ms() const {
  if (!active()) return std::nullopt;
  return started_ms_ + kPasteTimeLimitMs;
}

void PasteCollector::clear() {
  state_ = State::kIdle;
  text_.clear();
  end_matched_ = 0;
  ended_ = false;
}

}  // namespace varnethil
