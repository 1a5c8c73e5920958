#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnethil {
namespace {

using Bytes = std::vector<int>;

// Everything decoded so far, an extended key as 0 and its scan code.
Bytes drain(KeyDecoder& decoder) {
  Bytes out;
  while (decoder.has_key()) {
    const Key key = decoder.take_key();
    EXPECT_FALSE(key.is_paste());
    if (key.is_extended()) out.push_back(0);
    out.push_back(key.code);
  }
  return out;
}

// Feeds each piece at its own time and lets the escape delay pass after the
// last one, as a terminal delivering them would.
Bytes decode(const std::vector<std::string>& pieces, int gap_ms = 0, int delay_ms = 50) {
  KeyDecoder decoder(delay_ms);
  std::int32_t now = 1000;
  for (const std::string& piece : pieces) {
    decoder.feed(piece, now);
    now += gap_ms;
  }
  decoder.advance(now + delay_ms);
  return drain(decoder);
}

constexpr int kUnknown = scan_codes::kUnknown;

struct SequenceCase {
  const char* name;
  std::string bytes;
  Bytes expected;
};

class KnownSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KnownSequences, DecodeWhole) { EXPECT_EQ(decode({GetParam().bytes}), GetParam().expected); }

TEST_P(KnownSequences, DecodeWhenSplitIntoSingleBytes) {
  std::vector<std::string> pieces;
  for (char c : GetParam().bytes) pieces.emplace_back(1, c);
  // Within the delay of each other: still one key.
  EXPECT_EQ(decode(pieces, 10), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KnownSequences,
    ::testing::Values(
        SequenceCase{"Letter", "a", {'a'}}, SequenceCase{"Enter", "\r", {13}},
        SequenceCase{"EnterAsLineFeed", "\n", {13}}, SequenceCase{"KeypadEnter", "\x1bOM", {13}},
        SequenceCase{"BackspaceDel", "\x7f", {8}}, SequenceCase{"BackspaceCtrlH", "\x08", {8}},
        SequenceCase{"Tab", "\t", {9}},
        SequenceCase{"CtrlSpaceIsNoExtendedPrefix", std::string(1, '\0'), {0, kUnknown}},
        SequenceCase{"ShiftTab", "\x1b[Z", {0, 15}}, SequenceCase{"UpNormal", "\x1b[A", {0, 72}},
        SequenceCase{"UpApplication", "\x1bOA", {0, 72}}, SequenceCase{"DownNormal", "\x1b[B", {0, 80}},
        SequenceCase{"DownApplication", "\x1bOB", {0, 80}}, SequenceCase{"RightNormal", "\x1b[C", {0, 77}},
        SequenceCase{"RightApplication", "\x1bOC", {0, 77}}, SequenceCase{"LeftNormal", "\x1b[D", {0, 75}},
        SequenceCase{"LeftApplication", "\x1bOD", {0, 75}}, SequenceCase{"HomeCsiH", "\x1b[H", {0, 71}},
        SequenceCase{"HomeTilde1", "\x1b[1~", {0, 71}}, SequenceCase{"HomeSs3", "\x1bOH", {0, 71}},
        SequenceCase{"HomeTilde7", "\x1b[7~", {0, 71}}, SequenceCase{"EndCsiF", "\x1b[F", {0, 79}},
        SequenceCase{"EndTilde4", "\x1b[4~", {0, 79}}, SequenceCase{"EndSs3", "\x1bOF", {0, 79}},
        SequenceCase{"EndTilde8", "\x1b[8~", {0, 79}}, SequenceCase{"PageUp", "\x1b[5~", {0, 73}},
        SequenceCase{"PageDown", "\x1b[6~", {0, 81}}, SequenceCase{"Insert", "\x1b[2~", {0, 82}},
        SequenceCase{"Delete", "\x1b[3~", {0, 83}}, SequenceCase{"F1Ss3", "\x1bOP", {0, 59}},
        SequenceCase{"F4Ss3", "\x1bOS", {0, 62}}, SequenceCase{"F1Csi", "\x1b[11~", {0, 59}},
        SequenceCase{"F4Csi", "\x1b[14~", {0, 62}}, SequenceCase{"F5", "\x1b[15~", {0, 63}},
        SequenceCase{"F6", "\x1b[17~", {0, 64}}, SequenceCase{"F10", "\x1b[21~", {0, 68}},
        SequenceCase{"F11", "\x1b[23~", {0, 133}}, SequenceCase{"F12", "\x1b[24~", {0, 134}},
        SequenceCase{"LinuxF1", "\x1b[[A", {0, 59}}, SequenceCase{"LinuxF5", "\x1b[[E", {0, 63}},
        SequenceCase{"KeypadDigitApplication", "\x1bOq", {'1'}},
        // Not in any table: one extended key, never Esc and typed text.
        SequenceCase{"CtrlUp", "\x1b[1;5A", {0, kUnknown}}, SequenceCase{"ShiftF5", "\x1b[15;2~", {0, kUnknown}},
        SequenceCase{"Ss3WithModifier", "\x1bO5P", {0, kUnknown}}, SequenceCase{"AltX", "\x1bx", {0, kUnknown}},
        SequenceCase{"AltBracket", "\x1b[", {0, kUnknown}}, SequenceCase{"AltO", "\x1bO", {0, kUnknown}},
        SequenceCase{"AltMultiByteLetter", "\x1b\xc3\xa9", {0, kUnknown}},
        SequenceCase{"LinuxUnknownFunctionKey", "\x1b[[Z", {0, kUnknown}}, SequenceCase{"LoneEsc", "\x1b", {27}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, ABurstOfKeysDecodesInOrder) {
  EXPECT_EQ(decode({"\x1b[B\x1b[B\x1b[Bq\r"}), (Bytes{0, 80, 0, 80, 0, 80, 'q', 13}));
  EXPECT_EQ(decode({"\x1b[1;5Aab"}), (Bytes{0, kUnknown, 'a', 'b'}));
}

TEST(KeyDecoder, LoneEscWaitsForTheDelayOnly) {
  KeyDecoder decoder(50);
  decoder.feed("\x1b", 100);
  EXPECT_FALSE(decoder.has_key());
  ASSERT_TRUE(decoder.deadline_ms().has_value());
  EXPECT_EQ(*decoder.deadline_ms(), 150);
  decoder.advance(149);
  EXPECT_FALSE(decoder.has_key());
  decoder.advance(150);
  EXPECT_EQ(drain(decoder), Bytes{27});
  EXPECT_FALSE(decoder.deadline_ms().has_value());
}

TEST(KeyDecoder, SequenceStillArrivingWithinDelayIsOneKey) {
  KeyDecoder decoder(50);
  decoder.feed("\x1b", 0);
  decoder.feed("[", 40);
  decoder.advance(85);  // 45 ms after the last byte: still waiting
  EXPECT_FALSE(decoder.has_key());
  decoder.feed("B", 85);
  EXPECT_EQ(drain(decoder), (Bytes{0, 80}));
}

TEST(KeyDecoder, EscFollowedLateByTextIsEscThenText) {
  // The delay passed between the Esc and the next key, even though nobody
  // asked in between.
  EXPECT_EQ(decode({"\x1b", "[B"}, 60), (Bytes{27, '[', 'B'}));
}

TEST(KeyDecoder, PartialSequenceTimingOutIsOneUnknownKey) {
  KeyDecoder decoder(50);
  decoder.feed("\x1b[1;5", 0);
  decoder.advance(49);
  EXPECT_FALSE(decoder.has_key());
  decoder.advance(50);
  EXPECT_EQ(drain(decoder), (Bytes{0, kUnknown}));
}

TEST(KeyDecoder, EscPressedTwiceGivesTwoEscs) {
  EXPECT_EQ(decode({"\x1b\x1b"}), (Bytes{27, 27}));
  EXPECT_EQ(decode({"\x1b\x1b[A"}), (Bytes{27, 0, 72}));
}

TEST(KeyDecoder, BrokenSequenceLeavesTheStrayByteToDecodeAfresh) {
  EXPECT_EQ(decode({"\x1b[1\r"}), (Bytes{0, kUnknown, 13}));
}

// An Esc ends whatever sequence was pending before it and starts its own.
TEST(KeyDecoder, EscInsidePendingSequenceStartsAfresh) {
  const SequenceCase cases[] = {
      {"LinuxFormThenEsc", "\x1b[[\x1b", {0, kUnknown, 27}},
      {"LinuxFormThenArrow", "\x1b[[\x1b[A", {0, kUnknown, 0, 72}},
      {"ParametersThenEsc", "\x1b[1;\x1b", {0, kUnknown, 27}},
      {"Ss3ThenArrow", "\x1bO\x1b[B", {0, kUnknown, 0, 80}},
      {"AltMultiByteThenEsc", "\x1b\xc3\x1b", {0, kUnknown, 27}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode({c.bytes}), c.expected);
    std::vector<std::string> pieces;
    for (char b : c.bytes) pieces.emplace_back(1, b);
    EXPECT_EQ(decode(pieces, 10), c.expected);
  }
}

// A sequence longer than any key: one unknown key however long it runs,
// for work in proportion to its length, and what follows it decodes as
// usual. Fed a byte at a time (each read rescanning what waits was the
// cost) and all at once.
TEST(KeyDecoder, OverlongSequenceIsOneUnknownKeyDecodedInLinearWork) {
  constexpr std::size_t kDigits = 100000;
  const std::string digits(kDigits, '5');
  const SequenceCase cases[] = {
      {"EndedByFinalByte", "\x1b[" + digits + "A" + "ab", {0, kUnknown, 'a', 'b'}},
      {"WithIntermediateAndTilde", "\x1b[" + digits + ";2 ~" + "q", {0, kUnknown, 'q'}},
      {"BrokenOffByEnter", "\x1b[" + digits + "\r", {0, kUnknown, 13}},
      {"FollowedByArrow", "\x1b[" + digits + "\x1b[A", {0, kUnknown, 0, 72}},
      {"StoppedShort", "\x1b[" + digits, {0, kUnknown}},
      {"Ss3Parameters", "\x1bO" + digits + "P", {0, kUnknown}},
  };
  for (const SequenceCase& c : cases) {
    for (const bool byte_at_a_time : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (byte_at_a_time ? " byte at a time" : " at once"));
      KeyDecoder decoder(50);
      if (byte_at_a_time)
        for (char b : c.bytes) decoder.feed(std::string_view(&b, 1), 0);
      else
        decoder.feed(c.bytes, 0);
      decoder.advance(50);
      EXPECT_EQ(drain(decoder), c.expected);
      EXPECT_LE(decoder.steps(), 8 * c.bytes.size());
    }
  }
}

// Once the delay has passed, an overlong sequence that stopped short is over:
// digits typed later are digits.
TEST(KeyDecoder, OverlongSequenceStoppedShortSwallowsNothingTypedLater) {
  KeyDecoder decoder(50);
  decoder.feed("\x1b[" + std::string(100, '1'), 0);
  decoder.feed("22", 60);
  EXPECT_EQ(drain(decoder), (Bytes{0, kUnknown, '2', '2'}));
}

// Runs of ordinary bytes cost no more than their length either.
TEST(KeyDecoder, LongRunOfTextDecodesInLinearWork) {
  KeyDecoder decoder(50);
  const std::string text(200000, 'x');
  decoder.feed(text, 0);
  EXPECT_EQ(drain(decoder).size(), text.size());
  EXPECT_LE(decoder.steps(), 2 * text.size());
}

TEST(KeyDecoder, TerminalDefinitionsAddAndOverride) {
  KeyDecoder decoder(50);
  decoder.define("\x1b[192~", DecodedKey::scan(scan_codes::kF1));
  decoder.define("\x1b[A", DecodedKey::scan(scan_codes::kDown));
  decoder.define("\x7f", DecodedKey::scan(scan_codes::kDelete));  // single bytes keep fixed rules
  decoder.feed("\x1b[192~\x1b[A\x7f", 0);
  EXPECT_EQ(drain(decoder), (Bytes{0, 59, 0, 80, 8}));
}

TEST(KeyDecoder, ClearDropsDecodedAndPending) {
  KeyDecoder decoder(50);
  decoder.feed("ab\x1b[", 0);
  decoder.clear();
  EXPECT_FALSE(decoder.has_key());
  EXPECT_FALSE(decoder.deadline_ms().has_value());
  decoder.feed("c", 1);
  EXPECT_EQ(drain(decoder), Bytes{'c'});
}

TEST(EscapeDelay, FromEnvironmentValue) {
  EXPECT_EQ(escape_delay_from(nullptr), 50);
  EXPECT_EQ(escape_delay_from(""), 50);
  EXPECT_EQ(escape_delay_from("25"), 25);
  EXPECT_EQ(escape_delay_from("0"), 0);
  EXPECT_EQ(escape_delay_from("abc"), 50);
  EXPECT_EQ(escape_delay_from("-5"), 50);
}

TEST(EscapeDelay, ZeroDelayActsAtOnce) {
  KeyDecoder decoder(0);
  decoder.feed("\x1b", 10);
  decoder.advance(10);
  EXPECT_EQ(drain(decoder), Bytes{27});
}

}  // namespace
}  // namespace varnethil

namespace varnethil {
namespace {

// Each decoded key, a paste as "paste:" and its text.
std::vector<std::string> keys_and_pastes(KeyDecoder& decoder) {
  std::vector<std::string> out;
  while (decoder.has_key()) {
    const Key key = decoder.take_key();
    if (key.is_paste())
      out.push_back("paste:" + key.text);
    else if (key.is_extended())
      out.push_back("scan:" + std::to_string(key.code));
    else
      out.push_back(std::string(1, static_cast<char>(key.code)));
  }
  return out;
}

using Decoded = std::vector<std::string>;
const std::string kStart = "\x1b[200~", kEnd = "\x1b[201~";

TEST(PasteDecoding, TextBetweenTheMarksIsOneKey) {
  struct Case {
    const char* what;
    std::string bytes;
    Decoded expected;
  };
  const Case cases[] = {
      {"plain text", kStart + "Iolo" + kEnd, {"paste:Iolo"}},
      {"empty", kStart + kEnd, {"paste:"}},
      {"keys' sequences inside are text", kStart + "a\x1b[B\rb\x1b" + kEnd, {"paste:a\x1b[B\rb\x1b"}},
      {"a near end mark is text", kStart + "\x1b[201x\x1b[20" + kEnd, {"paste:\x1b[201x\x1b[20"}},
      {"an Esc right before the end mark", kStart + "\x1b\x1b" + kEnd, {"paste:\x1b\x1b"}},
      {"keys around it decode as keys", "q" + kStart + "ab" + kEnd + "\x1b[B" + "z", {"q", "paste:ab", "scan:80", "z"}},
      {"two pastes keep their own texts", kStart + "one" + kEnd + kStart + "two" + kEnd, {"paste:one", "paste:two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDecoder whole;
    whole.feed(c.bytes, 1000);
    whole.advance(1100);
    EXPECT_EQ(keys_and_pastes(whole), c.expected);

    // Byte by byte within the escape delay, as a slow line delivers it.
    KeyDecoder split;
    std::int32_t now = 1000;
    for (char byte : c.bytes) split.feed(std::string(1, byte), now++);
    split.advance(now + 100);
    EXPECT_EQ(keys_and_pastes(split), c.expected);
  }
}

TEST(PasteDecoding, PasteIsCutAt4KiBAndTheRestToItsEndDropped) {
  KeyDecoder decoder;
  decoder.feed(kStart + std::string(5000, 'a'), 1000);
  // Ended at its size: there at once, and what follows it is no key.
  ASSERT_TRUE(decoder.has_key());
  EXPECT_EQ(keys_and_pastes(decoder), Decoded{"paste:" + std::string(kMaxPasteBytes, 'a')});
  EXPECT_FALSE(decoder.key_pending());
  decoder.feed(std::string(3000, 'b') + kEnd + "z", 1010);
  EXPECT_EQ(keys_and_pastes(decoder), Decoded{"z"});
}

TEST(PasteDecoding, PasteWhoseEndNeverComesEndsAfterOneSecond) {
  KeyDecoder decoder;
  decoder.feed(kStart + "abc\x1b[20", 1000);
  EXPECT_FALSE(decoder.has_key());
  EXPECT_TRUE(decoder.key_pending());
  EXPECT_EQ(decoder.deadline_ms(), 1000 + kPasteTimeLimitMs);
  decoder.advance(1000 + kPasteTimeLimitMs - 1);
  EXPECT_FALSE(decoder.has_key());
  decoder.advance(1000 + kPasteTimeLimitMs);
  EXPECT_EQ(keys_and_pastes(decoder), Decoded{"paste:abc"});
  EXPECT_FALSE(decoder.key_pending());
  EXPECT_EQ(decoder.deadline_ms(), std::nullopt);
  // Typing goes on as keys.
  decoder.feed("x\x1b[B", 2100);
  EXPECT_EQ(keys_and_pastes(decoder), (Decoded{"x", "scan:80"}));

  // Cut at its size, and the end never comes: the rest is dropped for the
  // same second only.
  KeyDecoder cut;
  cut.feed(kStart + std::string(kMaxPasteBytes + 10, 'a'), 1000);
  EXPECT_EQ(keys_and_pastes(cut).size(), 1u);
  cut.feed("bbb", 1500);
  EXPECT_FALSE(cut.has_key());
  cut.advance(2000);
  cut.feed("z", 2001);
  EXPECT_EQ(keys_and_pastes(cut), Decoded{"z"});
}

TEST(PasteDecoding, ClearDropsPastesDecodedAndArriving) {
  KeyDecoder decoder;
  decoder.feed(kStart + "one" + kEnd + kStart + "tw", 1000);
  decoder.clear();
  EXPECT_FALSE(decoder.key_pending());
  decoder.feed("o" + kEnd, 1001);  // the rest of a paste dropped: keys again
  decoder.feed(kStart + "three" + kEnd, 1002);
  const Decoded decoded = keys_and_pastes(decoder);
  ASSERT_FALSE(decoded.empty());
  EXPECT_EQ(decoded.back(), "paste:three");
}

}  // namespace
}  // namespace varnethil
