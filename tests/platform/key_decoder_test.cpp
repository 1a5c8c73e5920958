#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include "platform/terminal/terminal_capabilities.h"

#include <string>
#include <vector>

namespace varnethil {
namespace {

using namespace scan_codes;
using Bytes = std::vector<int>;

// A decoder that knows the sequences every terminal may send, as the
// program's decoders do whatever the entry.
class CommonKeysDecoder : public KeyDecoder {
 public:
  explicit CommonKeysDecoder(int escape_delay_ms = kDefaultEscapeDelayMs) : KeyDecoder(escape_delay_ms) {
    for (const KeySequence& common : common_key_sequences()) define(common.sequence, common.key);
  }
};

// Keys written as bytes: a character as its byte, an extended key as 0 and
// its scan code, a paste (its text aside) as 0 and kPasteMark.
constexpr int kPasteMark = 0x1FE;
// An extended key takes two entries, so the Down key is {0, 80}.
Bytes scan(int code) { return {0, code}; }
// Keys one after the other.
Bytes keys(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Everything decoded so far.
Bytes drain(KeyDecoder& decoder) {
  Bytes out;
  while (decoder.has_key()) {
    const Key key = decoder.take_key();
    // A character with code 0 would add a single 0 here, so it cannot pass for an extended key,
    // which adds two entries.
    if (!key.is_character()) out.push_back(0);
    // The mark is 510, above any byte value. The text of a paste is lost here; keys_and_pastes()
    // is the helper that compares it.
    out.push_back(key.is_paste() ? kPasteMark : key.code);
  }
  return out;
}

// Feeds each piece at its own time and lets the escape delay pass after the
// last one, as a terminal delivering them would.
Bytes decode(const std::vector<std::string>& pieces, int gap_ms = 0, int delay_ms = 50) {
  CommonKeysDecoder decoder(delay_ms);
  std::int32_t now = 1000;
  for (const std::string& piece : pieces) {
    decoder.feed(piece, now);
    now += gap_ms;
  }
  decoder.advance(now + delay_ms);
  return drain(decoder);
}

struct SequenceCase {
  const char* name;
  // A std::string rather than a char pointer, because one case is a NUL byte, which would end a C
  // string.
  std::string bytes;
  Bytes expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SequenceCase. Failures then show the case name instead of raw escape bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

class KnownSequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KnownSequences, DecodeWhole) { EXPECT_EQ(decode({GetParam().bytes}), GetParam().expected); }

// The delay has to count from the latest byte, not the first: the seven bytes of ShiftF5 arrive at
// 1000 to 1060, which is longer in total than the delay of 50.
TEST_P(KnownSequences, DecodeWhenSplitIntoSingleBytes) {
  std::vector<std::string> pieces;
  for (char c : GetParam().bytes) pieces.emplace_back(1, c);
  // Within the delay of each other: still one key.
  EXPECT_EQ(decode(pieces, 10), GetParam().expected);
}

// The last argument makes each case name part of a test name, so names must be unique and free of
// blanks and punctuation. F1 to F10 are expected to have consecutive scan codes, while F11 and F12
// have constants of their own. The numbers before the tilde have gaps (F5 is 15, F6 is 17), so no
// single offset maps them to keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, KnownSequences,
    ::testing::Values(
        SequenceCase{"Letter", "a", {'a'}}, SequenceCase{"Enter", "\r", {'\r'}},
        SequenceCase{"EnterAsLineFeed", "\n", {'\r'}}, SequenceCase{"KeypadEnter", "\x1bOM", {'\r'}},
        SequenceCase{"BackspaceDel", "\x7f", {'\b'}}, SequenceCase{"BackspaceCtrlH", "\x08", {'\b'}},
        SequenceCase{"Tab", "\t", {'\t'}},
        SequenceCase{"CtrlSpaceIsNoExtendedPrefix", std::string(1, '\0'), scan(kUnknown)},
        SequenceCase{"ShiftTab", "\x1b[Z", scan(kShiftTab)}, SequenceCase{"UpNormal", "\x1b[A", scan(kUp)},
        SequenceCase{"UpApplication", "\x1bOA", scan(kUp)}, SequenceCase{"DownNormal", "\x1b[B", scan(kDown)},
        SequenceCase{"DownApplication", "\x1bOB", scan(kDown)}, SequenceCase{"RightNormal", "\x1b[C", scan(kRight)},
        SequenceCase{"RightApplication", "\x1bOC", scan(kRight)}, SequenceCase{"LeftNormal", "\x1b[D", scan(kLeft)},
        SequenceCase{"LeftApplication", "\x1bOD", scan(kLeft)}, SequenceCase{"HomeCsiH", "\x1b[H", scan(kHome)},
        SequenceCase{"HomeTilde1", "\x1b[1~", scan(kHome)}, SequenceCase{"HomeSs3", "\x1bOH", scan(kHome)},
        SequenceCase{"HomeTilde7", "\x1b[7~", scan(kHome)}, SequenceCase{"EndCsiF", "\x1b[F", scan(kEnd)},
        SequenceCase{"EndTilde4", "\x1b[4~", scan(kEnd)}, SequenceCase{"EndSs3", "\x1bOF", scan(kEnd)},
        SequenceCase{"EndTilde8", "\x1b[8~", scan(kEnd)}, SequenceCase{"PageUp", "\x1b[5~", scan(kPageUp)},
        SequenceCase{"PageDown", "\x1b[6~", scan(kPageDown)}, SequenceCase{"Insert", "\x1b[2~", scan(kInsert)},
        SequenceCase{"Delete", "\x1b[3~", scan(kDelete)}, SequenceCase{"F1Ss3", "\x1bOP", scan(kF1)},
        SequenceCase{"F4Ss3", "\x1bOS", scan(kF1 + 3)}, SequenceCase{"F1Csi", "\x1b[11~", scan(kF1)},
        SequenceCase{"F4Csi", "\x1b[14~", scan(kF1 + 3)}, SequenceCase{"F5", "\x1b[15~", scan(kF1 + 4)},
        SequenceCase{"F6", "\x1b[17~", scan(kF1 + 5)}, SequenceCase{"F10", "\x1b[21~", scan(kF10)},
        SequenceCase{"F11", "\x1b[23~", scan(kF11)}, SequenceCase{"F12", "\x1b[24~", scan(kF12)},
        SequenceCase{"LinuxF1", "\x1b[[A", scan(kF1)}, SequenceCase{"LinuxF5", "\x1b[[E", scan(kF1 + 4)},
        SequenceCase{"KeypadDigitApplication", "\x1bOq", {'1'}},
        // Not in any table: one extended key, never Esc and typed text.
        SequenceCase{"CtrlUp", "\x1b[1;5A", scan(kUnknown)}, SequenceCase{"ShiftF5", "\x1b[15;2~", scan(kUnknown)},
        SequenceCase{"Ss3WithModifier", "\x1bO5P", scan(kUnknown)}, SequenceCase{"AltX", "\x1bx", scan(kUnknown)},
        SequenceCase{"AltBracket", "\x1b[", scan(kUnknown)}, SequenceCase{"AltO", "\x1bO", scan(kUnknown)},
        SequenceCase{"AltMultiByteLetter", "\x1b\xc3\xa9", scan(kUnknown)},
        SequenceCase{"LinuxUnknownFunctionKey", "\x1b[[Z", scan(kUnknown)}, SequenceCase{"LoneEsc", "\x1b", {'\x1b'}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, ABurstOfKeysDecodesInOrder) {
  EXPECT_EQ(decode({"\x1b[B\x1b[B\x1b[Bq\r"}), keys({scan(kDown), scan(kDown), scan(kDown), {'q', '\r'}}));
  // The unknown sequence ends at its final byte A, so the letters after it must survive as typed
  // text.
  EXPECT_EQ(decode({"\x1b[1;5Aab"}), keys({scan(kUnknown), {'a', 'b'}}));
}

TEST(KeyDecoder, CtrlLAsksForARedrawAndIsNoKey) {
  struct Case {
    const char* what;
    std::string bytes;
    Bytes keys;
    bool redraw;
  };
  const Case cases[] = {
      {"alone", "\x0c", {}, true},
      {"among keys", "a\x0c\x1b[Bb", {'a', 0, 80, 'b'}, true},
      {"twice is one request", "\x0c\x0c", {}, true},
      {"inside a paste it is text", "\x1b[200~x\x0cy\x1b[201~", {0, kPasteMark}, false},
      {"other control keys are keys", "\x0b\x0d", {11, 13}, false},
  };
  for (const Case& c : cases) {
    CommonKeysDecoder decoder;
    decoder.feed(c.bytes, 0);
    decoder.advance(1000);
    EXPECT_EQ(drain(decoder), c.keys) << c.what;
    EXPECT_EQ(decoder.take_redraw_request(), c.redraw) << c.what;
    EXPECT_FALSE(decoder.take_redraw_request()) << c.what << ": taken once";
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelayOnly) {
  CommonKeysDecoder decoder(50);
  decoder.feed("\x1b", 100);
  EXPECT_FALSE(decoder.has_key());
  ASSERT_TRUE(decoder.deadline_ms().has_value());
  EXPECT_EQ(*decoder.deadline_ms(), 150);
  decoder.advance(149);
  EXPECT_FALSE(decoder.has_key());
  decoder.advance(150);
  EXPECT_EQ(drain(decoder), Bytes{'\x1b'});
  EXPECT_FALSE(decoder.deadline_ms().has_value());
}

TEST(KeyDecoder, SequenceStillArrivingWithinDelayIsOneKey) {
  CommonKeysDecoder decoder(50);
  decoder.feed("\x1b", 0);
  decoder.feed("[", 40);
  decoder.advance(85);  // 45 ms after the last byte: still waiting
  EXPECT_FALSE(decoder.has_key());
  decoder.feed("B", 85);
  EXPECT_EQ(drain(decoder), scan(kDown));
}

TEST(KeyDecoder, EscFollowedLateByTextIsEscThenText) {
  // The delay passed between the Esc and the next key, even though nobody
  // asked in between.
  EXPECT_EQ(decode({"\x1b", "[B"}, 60), (Bytes{'\x1b', '[', 'B'}));
}

TEST(KeyDecoder, PartialSequenceTimingOutIsOneUnknownKey) {
  CommonKeysDecoder decoder(50);
  decoder.feed("\x1b[1;5", 0);
  decoder.advance(49);
  EXPECT_FALSE(decoder.has_key());
  decoder.advance(50);
  EXPECT_EQ(drain(decoder), scan(kUnknown));
}

TEST(KeyDecoder, EscPressedTwiceGivesTwoEscs) {
  // A second Esc does not make an Alt combination, unlike the x in AltX; it releases the first as
  // a key and may begin a sequence itself.
  EXPECT_EQ(decode({"\x1b\x1b"}), (Bytes{'\x1b', '\x1b'}));
  EXPECT_EQ(decode({"\x1b\x1b[A"}), keys({{'\x1b'}, scan(kUp)}));
}

TEST(KeyDecoder, BrokenSequenceLeavesTheStrayByteToDecodeAfresh) {
  // Enter cannot belong to a sequence, so it ends the pending one and is still delivered as a key.
  EXPECT_EQ(decode({"\x1b[1\r"}), keys({scan(kUnknown), {'\r'}}));
}

// An Esc ends whatever sequence was pending before it and starts its own.
TEST(KeyDecoder, EscInsidePendingSequenceStartsAfresh) {
  const SequenceCase cases[] = {
      {"LinuxFormThenEsc", "\x1b[[\x1b", keys({scan(kUnknown), {'\x1b'}})},
      {"LinuxFormThenArrow", "\x1b[[\x1b[A", keys({scan(kUnknown), scan(kUp)})},
      {"ParametersThenEsc", "\x1b[1;\x1b", keys({scan(kUnknown), {'\x1b'}})},
      {"Ss3ThenArrow", "\x1bO\x1b[B", keys({scan(kUnknown), scan(kDown)})},
      {"AltMultiByteThenEsc", "\x1b\xc3\x1b", keys({scan(kUnknown), {'\x1b'}})},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode({c.bytes}), c.expected);
    // The split run puts the interrupting Esc in a feed() of its own, so the pending state has to
    // survive between calls.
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
      {"EndedByFinalByte", "\x1b[" + digits + "A" + "ab", keys({scan(kUnknown), {'a', 'b'}})},
      {"WithIntermediateAndTilde", "\x1b[" + digits + ";2 ~" + "q", keys({scan(kUnknown), {'q'}})},
      {"BrokenOffByEnter", "\x1b[" + digits + "\r", keys({scan(kUnknown), {'\r'}})},
      {"FollowedByArrow", "\x1b[" + digits + "\x1b[A", keys({scan(kUnknown), scan(kUp)})},
      {"StoppedShort", "\x1b[" + digits, scan(kUnknown)},
      {"Ss3Parameters", "\x1bO" + digits + "P", scan(kUnknown)},
  };
  for (const SequenceCase& c : cases) {
    for (const bool byte_at_a_time : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (byte_at_a_time ? " byte at a time" : " at once"));
      CommonKeysDecoder decoder(50);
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
  CommonKeysDecoder decoder(50);
  decoder.feed("\x1b[" + std::string(100, '1'), 0);
  decoder.feed("22", 60);
  EXPECT_EQ(drain(decoder), keys({scan(kUnknown), {'2', '2'}}));
}

// Runs of ordinary bytes cost no more than their length either.
TEST(KeyDecoder, LongRunOfTextDecodesInLinearWork) {
  CommonKeysDecoder decoder(50);
  const std::string text(200000, 'x');
  decoder.feed(text, 0);
  EXPECT_EQ(drain(decoder).size(), text.size());
  EXPECT_LE(decoder.steps(), 2 * text.size());
}

TEST(KeyDecoder, TerminalDefinitionsAddAndOverride) {
  CommonKeysDecoder decoder(50);
  decoder.define("\x1b[192~", DecodedKey::scan(scan_codes::kF1));
  decoder.define("\x1b[A", DecodedKey::scan(scan_codes::kDown));
  decoder.define("\x7f", DecodedKey::scan(scan_codes::kDelete));  // single bytes keep fixed rules
  decoder.feed("\x1b[192~\x1b[A\x7f", 0);
  EXPECT_EQ(drain(decoder), keys({scan(kF1), scan(kDown), {'\b'}}));
}

TEST(KeyDecoder, ClearDropsDecodedAndPending) {
  CommonKeysDecoder decoder(50);
  decoder.feed("ab\x1b[", 0);
  decoder.clear();
  EXPECT_FALSE(decoder.has_key());
  EXPECT_FALSE(decoder.deadline_ms().has_value());
  decoder.feed("c", 1);
  EXPECT_EQ(drain(decoder), Bytes{'c'});
}

TEST(EscapeDelay, FromEnvironmentValue) {
  // A null pointer, text that is no number and a negative number all give the default of 50, while
  // zero is a valid setting and is kept.
  EXPECT_EQ(escape_delay_from(nullptr), 50);
  EXPECT_EQ(escape_delay_from(""), 50);
  EXPECT_EQ(escape_delay_from("25"), 25);
  EXPECT_EQ(escape_delay_from("0"), 0);
  EXPECT_EQ(escape_delay_from("abc"), 50);
  EXPECT_EQ(escape_delay_from("-5"), 50);
}

TEST(EscapeDelay, ZeroDelayActsAtOnce) {
  CommonKeysDecoder decoder(0);
  decoder.feed("\x1b", 10);
  decoder.advance(10);
  EXPECT_EQ(drain(decoder), Bytes{'\x1b'});
}

}  // namespace
}  // namespace varnethil

namespace varnethil {
namespace {

// Cannot be confused with the other entries, as a character is one char long and a paste starts
// with its own prefix.
std::string scan_entry(int code) { return "scan:" + std::to_string(code); }

// Each decoded key, a paste as "paste:" and its text.
std::vector<std::string> keys_and_pastes(KeyDecoder& decoder) {
  std::vector<std::string> out;
  while (decoder.has_key()) {
    const Key key = decoder.take_key();
    if (key.is_paste())
      out.push_back("paste:" + key.text);
    else if (key.is_extended())
      out.push_back(scan_entry(key.code));
    else
      out.push_back(std::string(1, static_cast<char>(key.code)));
  }
  return out;
}

using Decoded = std::vector<std::string>;
// Being std::string objects, these can be joined with literals on either side by +.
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
      {"keys around it decode as keys",
       "q" + kStart + "ab" + kEnd + "\x1b[B" + "z",
       {"q", "paste:ab", scan_entry(kDown), "z"}},
      {"two pastes keep their own texts", kStart + "one" + kEnd + kStart + "two" + kEnd, {"paste:one", "paste:two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommonKeysDecoder whole;
    whole.feed(c.bytes, 1000);
    whole.advance(1100);
    EXPECT_EQ(keys_and_pastes(whole), c.expected);

    // Byte by byte within the escape delay, as a slow line delivers it.
    CommonKeysDecoder split;
    std::int32_t now = 1000;
    for (char byte : c.bytes) split.feed(std::string(1, byte), now++);
    split.advance(now + 100);
    EXPECT_EQ(keys_and_pastes(split), c.expected);
  }
}

TEST(PasteDecoding, PasteIsCutAt4KiBAndTheRestToItsEndDropped) {
  CommonKeysDecoder decoder;
  decoder.feed(kStart + std::string(5000, 'a'), 1000);
  // Ended at its size: there at once, and what follows it is no key.
  ASSERT_TRUE(decoder.has_key());
  EXPECT_EQ(keys_and_pastes(decoder), Decoded{"paste:" + std::string(kMaxPasteBytes, 'a')});
  EXPECT_FALSE(decoder.key_pending());
  decoder.feed(std::string(3000, 'b') + kEnd + "z", 1010);
  EXPECT_EQ(keys_and_pastes(decoder), Decoded{"z"});
}

TEST(PasteDecoding, PasteWhoseEndNeverComesEndsAfterOneSecond) {
  CommonKeysDecoder decoder;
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
  EXPECT_EQ(keys_and_pastes(decoder), (Decoded{"x", scan_entry(kDown)}));

  // Cut at its size, and the end never comes: the rest is dropped for the
  // same second only.
  CommonKeysDecoder cut;
  cut.feed(kStart + std::string(kMaxPasteBytes + 10, 'a'), 1000);
  EXPECT_EQ(keys_and_pastes(cut).size(), 1u);
  cut.feed("bbb", 1500);
  EXPECT_FALSE(cut.has_key());
  cut.advance(2000);
  cut.feed("z", 2001);
  EXPECT_EQ(keys_and_pastes(cut), Decoded{"z"});
}

TEST(PasteDecoding, ClearDropsPastesDecodedAndArriving) {
  CommonKeysDecoder decoder;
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
