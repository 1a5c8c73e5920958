#pragma once
// The text of a bracketed paste: what a terminal in paste mode sends between
// its start mark (ESC [ 200 ~) and its end mark (ESC [ 201 ~) is text, never
// keys. A paste is cut at 4 KiB: it ends there, and the rest up to the end
// mark is dropped. An end mark that never comes stops waiting after 1 s, so
// a paste holds neither input nor memory without bound.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnethil {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr std::size_t kMaxPasteBytes = 4096;
constexpr std::int32_t kPasteTimeLimitMs = 1000;

class PasteCollector {
 public:
  // Between the marks: bytes fed go to the paste.
  bool active() const { return state_ != State::kIdle; }
  // Active, and the paste's text still to come (not cut at its size).
  bool collecting() const { return state_ == State::kCollecting; }
  // The start mark came at now_ms.
  void start(std::int32_t now_ms);
  // Takes the bytes at the front of `bytes` that belong to the paste, up to
  // and with its end mark; gives how many.
  std::size_t take(std::string_view bytes);
  // The text of a paste that has ended (its end mark, its size, or its time
  // limit by now_ms), once.
  std::optional<std::string> take_finished(std::int32_t now_ms);
  // When take_finished will end a paste by its time limit.
  std::optional<std::int32_t> deadline_ms() const;
  void clear();

 private:
  enum class State { kIdle, kCollecting, kDropping };
  void keep(std::string_view bytes);

  State state_ = State::kIdle;
  std::string text_;
  std::size_t end_matched_ = 0;  // bytes of the end mark seen so far
  std::int32_t started_ms_ = 0;
  bool ended_ = false;  // text_ is complete and not yet taken
};

}  // namespace varnethil
