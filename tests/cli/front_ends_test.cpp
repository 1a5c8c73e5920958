// --print and --set on real files in a scratch directory: the round trips,
// all or nothing, no rewrite when no byte changes, the messages and the exit
// statuses.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/print_fields.h"
#include "cli/set_fields.h"
#include "cli/set_from_lines.h"
#include "fields/field_table.h"
#include "support/case_name.h"
#include "support/scratch_directory.h"
#include "tools/party_generator.h"

namespace varnethil {
namespace {

using testing::Bytes;
using testing::image_bytes;

// Takes the stream over: it rewinds first because the writer left the position at the end, reads
// to EOF, then closes it, so the caller must not touch the file again. The loop variable is an int
// so that a 0xFF byte isn't taken for EOF, and NUL bytes are kept.
std::string text_of(std::FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

// The caller owns the returned stream and has to close it. The rewind does two jobs: it puts the
// reader at the first byte, and stdio requires a repositioning or flush between writing a stream
// and reading it.
std::FILE* file_holding(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

// What one run of a front end left behind. set_fields is given no output stream, so set() leaves
// out empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// A second party whose every named value differs from the generated one's
// where it can, and whose unnamed bytes differ too.
PartyImage other_party() {
  PartyImage image = make_party_image({});
  // Mirrors the order of the players: with eight, slot 0 gets the last and slot 7 the first. The
  // source is a fresh image each time; reading from image itself would find the first half already
  // overwritten when the second half is filled.
  for (int i = 0; i < kPlayerCount; ++i) image.players[i] = make_party_image({}).players[kPlayerCount - 1 - i];
  // The modulus keeps each count in 0-99, so 95 becomes 2, and adding 7 still guarantees a
  // different value because 7 is no multiple of 100. The spell counts work the same way with 3.
  for (auto& count : image.weapon_counts) count.set(static_cast<std::uint16_t>((count.get() + 7) % 100));
  for (auto& count : image.spell_counts) count.set(static_cast<std::uint16_t>((count.get() + 3) % 100));
  image.food.set(image.food.get() + 1);
  // XOR with a nonzero constant changes a value whatever it was, so these fields differ without
  // knowing what the generator put there.
  image.location_x ^= 0x11;
  image.stones ^= 0xFF;
  image.runes ^= 0x0F;
  image.quest_items.set(static_cast<std::uint16_t>(image.quest_items.get() ^ 0xFFFF));
  // Two complementary bit patterns, 10100101 and 01011010. Bytes in these areas that no field
  // names must still hold the pattern after a --set-from, which shows that setting fields doesn't
  // carry over the rest of the source image.
  std::memset(image.leading, 0xA5, sizeof image.leading);
  std::memset(image.trailing, 0x5A, sizeof image.trailing);
  return image;
}

// The bits of the image that some field names.
std::vector<std::uint8_t> named_bits() {
  // One mask byte for each byte of the file, at the same offset, so it can be applied directly to
  // what read_file returns for a file of the regular size.
  std::vector<std::uint8_t> mask(kPartyFileSize, 0);
  for (const FieldRef& ref : all_fields()) {
    const std::size_t offset = image_offset(ref);
    const Field& field = *ref.field;
    // A field with a bit of 0 or more is a single flag, counted from the field's offset: bit 10
    // lands in the next byte as 1 << 2, or 0x04. The |= matters because several flags can share a
    // byte. A negative bit means the field covers whole bytes.
    if (field.bit >= 0) {
      mask[offset + static_cast<std::size_t>(field.bit / 8)] |= static_cast<std::uint8_t>(1u << (field.bit % 8));
    } else {
      for (int i = 0; i < field.size; ++i) mask[offset + static_cast<std::size_t>(i)] = 0xFF;
    }
  }
  return mask;
}

// Two signs of a write that complement each other: the inode changes when a new file takes the
// name, and the modification time changes when the old one is written in place.
struct FileStamp {
  ino_t inode;
  timespec modified;
};

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. If stat
// fails, the test is marked failed and the caller gets a stamp of zeros from the empty
// initializer.
FileStamp stamp(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::stat(name.c_str(), &info), 0) << name;
  return {info.st_ino, info.st_mtim};
}

// Sets the file's times far back, so that any rewrite shows in its mtime.
void age(const std::string& name) {
  // The access time comes first, then the modification time, each as seconds and nanoseconds.
  // Without this step a rewrite soon after write_file could fall in the same clock tick and go
  // unnoticed. Call it before stamp(), or the ageing itself looks like a write. The ASSERT leaves
  // only this helper; the test goes on.
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), old, 0), 0);
}

// Compares the file's identity and time, not its contents; tests that care about the bytes check
// them with read_file as well.
void expect_untouched(const std::string& name, const FileStamp& before) {
  const FileStamp after = stamp(name);
  EXPECT_EQ(after.inode, before.inode) << name << " was replaced";
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec) << name << " was written";
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec) << name << " was written";
}

// Runs the two front ends in process, with temporary files in place of the standard streams, and
// collects their text. File names in the tests are relative, so they resolve in the scratch
// directory.
class FrontEnds : public testing::ScratchDirectoryTest {
 protected:
  // Hands the patterns straight to print_fields without going through the command line parser.
  // text_of closes both streams, so the status is taken first and the streams aren't closed again
  // here.
  Outcome print(const std::string& path, const std::vector<std::string>& patterns = {}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = print_fields(files_, path, patterns, out, err);
    return {status, text_of(out), text_of(err)};
  }
  // The arguments as the command line gives them; input is standard input.
  Outcome set(const std::vector<std::string>& arguments, const std::string& input = "") {
    // The lookup answers null to whatever the parser asks, so nothing set outside the test can
    // reach the result through it. Many tests give no file name and rely on party.sav being the
    // one that is set.
    const CommandLine command = parse_command_line(arguments, [](const char*) -> const char* { return nullptr; });
    // Not fatal, since this function returns a value: after a bad parse set_fields still runs, and
    // the problem text in the failure tells why the later checks fail too.
    EXPECT_EQ(command.action, CommandAction::kSet) << command.problem;
    std::FILE* in = file_holding(input);
    std::FILE* err = std::tmpfile();
    const int status = set_fields(command, files_, in, err);
    // text_of closes err below, but nothing else closes in, so it is done here once set_fields has
    // finished reading.
    std::fclose(in);
    return {status, "", text_of(err)};
  }

  // Shared by print() and set(). A test that needs other file behaviour passes its own object to
  // set_fields directly.
  PosixFileOps files_;
};

TEST_F(FrontEnds, PrintShowsEveryFieldOnceInScreenOrder) {
  write_file("party.sav", image_bytes(make_party_image({})));
  const Outcome run = print("party.sav");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines;
  // Each pass takes the text up to the next newline, so "a\nb\n" gives two lines and then stops.
  // Text after the last newline would be dropped, and the count below would then be one short.
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(run.out.substr(start, end - start));
  // Fatal because the loop below indexes lines by the number of fields and would run past the end
  // of a shorter print.
  ASSERT_EQ(lines.size(), all_fields().size());
  for (std::size_t i = 0; i < all_fields().size(); ++i)
    EXPECT_TRUE(lines[i].starts_with(field_name(all_fields()[i]) + "="));
  EXPECT_EQ(lines.front(), "player.1.name=" + std::string(kGeneratedNames[0]));
}

TEST_F(FrontEnds, PrintLetsNoByteOfAnOddPartyThroughRaw) {
  PartyOptions odd;
  odd.counts_over_99 = odd.gold_over_9999 = odd.virtues_over_999 = odd.outside_tables = true;
  odd.odd_sex = odd.odd_health = odd.name_without_nul = odd.name_with_control_bytes = true;
  write_file("party.sav", make_party_file(odd));
  const Outcome run = print("party.sav");
  EXPECT_EQ(run.status, 0);
  // Bytes of 0x80 and up fail this test whether char is signed or not: signed they are negative
  // and below 32, unsigned they are above 126.
  for (const char c : run.out) EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << static_cast<int>(c);
  EXPECT_NE(run.out.find("player.1.sex=\\x00\n"), std::string::npos) << run.out;
  // A number outside the field's range prints as it stands. Setting a weapon to the same 65535 is
  // refused as outside 0-15 in the status cases, so print shows more than set accepts as a change.
  EXPECT_NE(run.out.find("player.1.weapon=65535\n"), std::string::npos);
}

TEST_F(FrontEnds, APrintedPartySetOntoAnotherGivesEqualPrintsAndKeepsTheUnnamedBytes) {
  const PartyImage first = make_party_image({});
  const PartyImage second = other_party();
  write_file("first.sav", image_bytes(first));
  write_file("second.sav", image_bytes(second));
  const Outcome printed = print("first.sav");
  ASSERT_NE(printed.out, print("second.sav").out) << "the two parties must differ to show anything";

  // The lone "-" makes --set-from read standard input, so this is the equivalent of piping one
  // party's print into the other.
  const Outcome run = set({"--set-from", "-", "second.sav"}, printed.out);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(print("second.sav").out, printed.out);
  const Bytes after = read_file("second.sav");
  const Bytes before = image_bytes(second);
  // Clearing the named bits on both sides leaves only what the set had no right to change. With a
  // mask byte of 0x04, bit 2 is ignored and the other seven are compared; with 0xFF the byte isn't
  // compared at all.
  const std::vector<std::uint8_t> mask = named_bits();
  for (std::size_t i = 0; i < kPartyFileSize; ++i)
    EXPECT_EQ(after[i] & ~mask[i], before[i] & ~mask[i]) << "unnamed bits at byte " << i;
}

// The print holds values that would be refused as a change, such as a weapon of 65535, yet setting
// them back succeeds. A value equal to the one already in the file has to be accepted even outside
// the field's range, or a print couldn't be set back onto its own file.
TEST_F(FrontEnds, AnOddPartyGoesRoundByteForByteWithoutARewrite) {
  PartyOptions odd;
  odd.counts_over_99 = odd.gold_over_9999 = odd.virtues_over_999 = odd.outside_tables = true;
  odd.odd_sex = odd.odd_health = odd.name_without_nul = odd.name_with_control_bytes = true;
  write_file("odd.sav", make_party_file(odd));
  age("odd.sav");
  const FileStamp before = stamp("odd.sav");
  const Outcome run = set({"--set-from", "-", "odd.sav"}, print("odd.sav").out);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(read_file("odd.sav"), make_party_file(odd));
  expect_untouched("odd.sav", before);
}

TEST_F(FrontEnds, AValueThatChangesNoByteWritesNothing) {
  write_file("party.sav", image_bytes(make_party_image({})));
  age("party.sav");
  const FileStamp before = stamp("party.sav");
  const PartyImage image = make_party_image({});
  // Both values are read from the generator rather than written out, so they stay equal to what
  // the file holds if the generated party changes.
  const Outcome run = set({"-s", "player.1.strength=" + std::to_string(image.players[0].strength.get()), "-s",
                           "player.1.name=" + std::string(kGeneratedNames[0])});
  EXPECT_EQ(run.status, 0) << run.err;
  expect_untouched("party.sav", before);

  // A change is written, as a new file under the same name.
  EXPECT_EQ(set({"-s", "player.1.strength=1"}).status, 0);
  EXPECT_NE(stamp("party.sav").inode, before.inode);
  // Player 1 is players[0], so the two offsets simply add; a later player would need one
  // sizeof(PlayerRecord) more for each player before it.
  EXPECT_EQ(read_file("party.sav")[offsetof(PartyImage, players) + offsetof(PlayerRecord, strength)], 1);
}

TEST_F(FrontEnds, OneRefusalWritesNothingAndEachRefusalHasItsLine) {
  const PartyImage image = make_party_image({});
  write_file("party.sav", image_bytes(image));
  age("party.sav");
  const FileStamp before = stamp("party.sav");
  // Eight assignments, of which six fields are refused. Strength gets 50 and then 100, and only
  // the 100 counts. "Sixteen letters!" is 16 characters, one over the limit. The food value is
  // fine by itself but must not be written either, because the other fields fail.
  const Outcome run = set({"-s", "player.1.strength=50", "-s", "player.1.strength=100", "-s", "supplies.location=12XZ",
                           "-s", "player.2.name=Sixteen letters!", "-s", "player.1.sex=Q", "-s", "quest.horn=maybe",
                           "-s", "player.1.health=x", "-s", "supplies.food=7"});
  // Status 1 stands for a refused value or a failed file; status 2 is kept for usage errors, as
  // the status cases show.
  EXPECT_EQ(run.status, 1);
  // In screen order; the strength's last value is the one judged.
  EXPECT_EQ(run.err,
            "varnethil: player.1.strength: 100 is outside 0-99\n"
            "varnethil: player.1.sex: 'Q' is not one of M, F\n"
            "varnethil: player.1.health: 'x' is not one of G, D, S, P\n"
            "varnethil: player.2.name: 'Sixteen letters!' is wider than 15 characters\n"
            "varnethil: quest.horn: 'maybe' is not Y or N\n"
            "varnethil: supplies.location: '12XZ' is not four hexadecimal digits\n");
  EXPECT_EQ(read_file("party.sav"), image_bytes(image));
  expect_untouched("party.sav", before);
}

TEST_F(FrontEnds, TheLastValueOfANameWinsInCommandLineOrder) {
  write_file("party.sav", image_bytes(make_party_image({})));
  std::FILE* list = std::fopen("values.txt", "w");
  // Mixes a comment, an empty line, a line of blanks and a CRLF ending with two real assignments.
  // The fclose below flushes the text, so it has to come before the set reads the file.
  std::fputs("# a comment\n\nplayer.1.magic=20\r\n   \nplayer.1.dexterity=30\n", list);
  std::fclose(list);
  // In order: magic is 10, then 20 from the file; dexterity is 30 from the file, then 40; unknown
  // is 60 from standard input, then 3. Each source is applied at its place among the arguments,
  // not files first or last. The final input line has no newline and still has to count, giving
  // experience 5.
  const Outcome run = set({"-s", "player.1.magic=10", "--set-from", "values.txt", "-s", "player.1.dexterity=40",
                           "--set-from", "-", "-s", "player.1.unknown=3"},
                          "player.1.unknown=60\nplayer.1.experience=5");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string printed = print("party.sav").out;
  for (const char* line :
       {"player.1.magic=20\n", "player.1.dexterity=40\n", "player.1.unknown=3\n", "player.1.experience=5\n"})
    EXPECT_NE(printed.find(line), std::string::npos) << line;
}

// The lines of a print, each with its newline.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  // The + 1 takes the newline along, which lets pieces be joined back into exact print output. A
  // tail without a newline is left out.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start + 1));
  return lines;
}

TEST_F(FrontEnds, APatternSetsEveryFieldItMatchesAndALaterValueWins) {
  // Written once, not for each case, so every case starts from what the previous one left. That
  // works because each case sets all the lines it collects afterwards; a new case that sets only
  // some of them would depend on its neighbours.
  write_file("party.sav", image_bytes(make_party_image({})));
  // In the last case "?" stands for exactly one character, so armour.?l* picks the names with an l
  // in second place. Those are the second and fifth of the eight armour lines, which turns 3 3 3 3
  // 3 3 3 3 into 3 4 3 3 4 3 3 3.
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string prefix;    // of the lines the set changes
    std::string expected;  // their values, in screen order
  } cases[] = {
      {{"-s", "weapons.*=99"}, "", "weapons.", "99 99 99 99 99 99 99 99 99 99 99 99 99 99 99 99"},
      {{"-s", "player.*.strength=50"}, "", "player.", "50 50 50 50 50 50 50 50"},
      {{"-s", "weapons.*=99", "-s", "weapons.hands=0"},
       "",
       "weapons.",
       "0 99 99 99 99 99 99 99 99 99 99 99 99 99 99 99"},
      {{"-s", "weapons.hands=0", "--set-from", "-"}, "weapons.*=7\n", "weapons.", "7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7"},
      {{"-s", "armour.*=3", "-s", "armour.?l*=4"}, "", "armour.", "3 4 3 3 4 3 3 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    const Outcome run = set(c.arguments, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string values;
    // Only the strength lines count among the many player lines. For the other prefixes this stays
    // empty, and find of an empty string returns 0, so it filters nothing.
    const std::string field = c.prefix == "player." ? ".strength=" : "";
    for (const std::string& line : lines_of(print("party.sav").out)) {
      if (!line.starts_with(c.prefix) || line.find(field) == std::string::npos) continue;
      // Cuts the value out between '=' and the newline. For "weapons.hands=99\n" the '=' is at 13
      // and the size is 17, so it takes 17 - 13 - 2 = 2 characters from 14 on.
      values += (values.empty() ? "" : " ") + line.substr(line.find('=') + 1, line.size() - line.find('=') - 2);
    }
    EXPECT_EQ(values, c.expected);
  }
}

TEST_F(FrontEnds, GetPrintsThePrintsLinesOfTheNamesItMatchesInScreenOrder) {
  write_file("party.sav", image_bytes(make_party_image({})));
  // The complete print serves as the reference: the expected texts are put together from its own
  // lines, so the test checks selection and order and not the values.
  const std::vector<std::string> all = lines_of(print("party.sav").out);
  ASSERT_EQ(all.size(), all_fields().size());
  // Lines by their place in the print.
  auto picked = [&all](std::initializer_list<std::size_t> places) {
    // Joins the lines in the order given, so places must be listed ascending to describe screen
    // order.
    std::string text;
    for (const std::size_t place : places) text += all[place];
    return text;
  };
  // Counted from the end, so fields added before gold don't move it, while one added after it
  // does. The ASSERT below catches that before the wrong line is used.
  const std::size_t gold = all.size() - 6;
  ASSERT_TRUE(all[gold].starts_with("supplies.gold="));
  // Each player takes 14 lines: player 1 has places 0-13 and player 2 has 14-27. In the second
  // case player.1.s* matches strength at 4 and sex at 11, and player.1.strength matches place 4
  // again, yet the line appears once, and gold comes last although its pattern is first.
  const struct {
    std::vector<std::string> patterns;
    std::string expected;
  } cases[] = {
      {{"supplies.gold"}, picked({gold})},
      // In screen order whatever the order of the patterns; a line once.
      {{"supplies.gold", "player.1.s*", "player.1.strength"}, picked({4, 11, gold})},
      {{"player.2.*"}, picked({14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27})},
      {{"*"}, print("party.sav").out},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.patterns.front());
    const Outcome run = print("party.sav", c.patterns);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.expected);
  }
}

// The lines people write in configuration files, each the only line of a
// --set-from file, and the line --print then shows.
TEST_F(FrontEnds, SetFromTakesBlanksCommentsAndCarriageReturns) {
  struct LineCase {
    std::string input;
    const char* printed;
  };
  // Plain blanks around the name and the value are dropped, while blanks inside a value stay. A
  // blank written as \x20 survives the trimming, because that sees the four typed characters and
  // not a space. In the fourth case the 8 and the 9 stand in comments; if either line were read as
  // an assignment, the 7 would be lost.
  const LineCase cases[] = {
      {"supplies.food = 7\n", "supplies.food=7"},
      {"\tsupplies.food\t=\t7\t\n", "supplies.food=7"},
      {" \t supplies.food=7 \t \r\n", "supplies.food=7"},
      {"supplies.food =7\r\n\r\n  \t# supplies.food=8\r\n\t#\n#supplies.food=9", "supplies.food=7"},
      {"player.1.name =  Bob Stone  \n", "player.1.name=Bob Stone"},
      {"player.1.name=\\x20Bob\n", "player.1.name=\\x20Bob"},
      {"player.1.name = \\x20 Al\t\n", "player.1.name=\\x20 Al"},
      {"player.1.name=\\x09x\\x20\n", "player.1.name=\\x09x"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.input);
    // A fresh party each time, because several cases expect the same line and a value left by an
    // earlier one would let a broken case pass.
    write_file("party.sav", image_bytes(make_party_image({})));
    const Outcome run = set({"--set-from", "-"}, c.input);
    // A tab no key types is refused: the file then stays as it was.
    if (std::string(c.printed).find("\\x09") != std::string::npos) {
      EXPECT_EQ(run.status, 1);
      // The message quotes the value as it was typed, with each backslash doubled inside $'...'.
      // The escape \x09 is therefore shown, not the tab it stands for.
      EXPECT_EQ(run.err, "varnethil: player.1.name: $'\\\\x09x\\\\x20' holds a character no key types\n");
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string out = print("party.sav").out;
    // The newlines on both sides make this a match of a whole line. One is put before the output
    // as well because player.1.name is the first line and has none in front of it.
    EXPECT_NE(("\n" + out).find(std::string("\n") + c.printed + "\n"), std::string::npos) << out;
  }
}

TEST_F(FrontEnds, ALeadingBlankPrintsEscapedAndGoesRound) {
  PartyImage first = make_party_image({});
  // Cleared first so that no letters of a longer generated name remain behind the 11 copied bytes,
  // which bring no NUL of their own.
  std::memset(first.players[0].name, 0, sizeof first.players[0].name);
  std::memcpy(first.players[0].name, "  Lead  Two", 11);
  write_file("first.sav", image_bytes(first));
  write_file("second.sav", image_bytes(other_party()));
  const Outcome printed = print("first.sav");
  // Only the first blank is escaped; the second and those inside the name print as they are. One
  // escape is enough, since --set-from stops dropping blanks at the first character that isn't
  // one.
  EXPECT_TRUE(printed.out.starts_with("player.1.name=\\x20 Lead  Two\n")) << printed.out;
  const Outcome run = set({"--set-from", "-", "second.sav"}, printed.out);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(print("second.sav").out, printed.out);
  // The temporary that read_file returns lives until the end of the whole expression, so the
  // pointer into it is valid while the string is built. The length of 11 is given because the
  // constructor would otherwise depend on a NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read_file("second.sav").data()) + offsetof(PartyImage, players) +
                            offsetof(PlayerRecord, name),
                        11),
            "  Lead  Two");
}

// One run of set on a fresh party.sav: its arguments, its standard input, and the exact status and
// stderr text expected. what also becomes part of the test's name, so it has to be different for
// each case.
struct StatusCase {
  const char* what;
  std::vector<std::string> arguments;
  std::string input;
  int status;
  std::string err;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.what; }

// The closing line of usage errors, those with status 2. Refusals and file errors with status 1
// don't have it.
const char* const kTry = "Try 'varnethil --help' for more information.\n";
// Goes between the message and kTry when a name, a player number or a pattern matches no field; it
// starts with a blank because it continues the message's line.
const char* const kListed = " (FIELDS in varnethil(1) lists every name)\n";

// Cut values fill 40 characters, quotes and dots included: 37 digits and "...", or 35 letters, two
// quotes and "...". With \x01 in front, $' takes 2, the doubled escape 5, the y's 29, and the
// closing quote and dots 4. In the line length cases "player.1.name=" is 14 characters, so
// kLongestSetFromLine - 14 letters just fit and one more is too long. The first is then refused
// for its value with status 1, the second is a usage error with status 2.
const StatusCase kStatusCases[] = {
    {"unknown name, near one",
     {"-s", "player.1.strengt=5"},
     "",
     2,
     std::string("varnethil: unknown field 'player.1.strengt'; did you mean 'player.1.strength'?") + kListed + kTry},
    {"unknown name, none near", {"-s", "ore=5"}, "", 2, std::string("varnethil: unknown field 'ore'") + kListed + kTry},
    {"a wrong player number",
     {"-s", "player.9.name=Bob"},
     "",
     2,
     std::string("varnethil: player.9.name: players are numbered 1-8") + kListed + kTry},
    {"a pattern matching nothing",
     {"-s", "weapons.*=99", "-s", "weapon.*=99"},
     "",
     2,
     std::string("varnethil: no field matches 'weapon.*'; did you mean 'weapons.*'?") + kListed + kTry},
    {"a pattern matching nothing in a file",
     {"--set-from", "-"},
     "player.*.max-hp=5\n",
     2,
     std::string("varnethil: -:1: no field matches 'player.*.max-hp'; did you mean 'player.*.max-hit-points'?") +
         kListed + kTry},
    {"unknown name in a file",
     {"--set-from", "-"},
     "# fine\nsupplies.food=1\nsuplies.gold=2\n",
     2,
     std::string("varnethil: -:3: unknown field 'suplies.gold'; did you mean 'supplies.gold'?") + kListed + kTry},
    {"unknown name quoted",
     {"-s", "\x1b]2;x\x07=1"},
     "",
     2,
     std::string("varnethil: unknown field $'\\e]2;x\\x07'") + kListed + kTry},
    {"no '='",
     {"-s", "player.1.strength"},
     "",
     2,
     std::string("varnethil: 'player.1.strength' is not NAME=VALUE\n") + kTry},
    {"no '=' in a file",
     {"--set-from", "-"},
     "player.1.strength 5\n",
     2,
     std::string("varnethil: -:1: 'player.1.strength 5' is not NAME=VALUE\n") + kTry},
    {"a backslash that is no escape",
     {"-s", "player.1.name=a\\qb"},
     "",
     2,
     std::string("varnethil: player.1.name: $'a\\\\qb' holds a backslash that is neither \\\\ nor \\xHH\n") + kTry},
    {"a long pattern with a backslash that is no escape",
     {"-s", std::string(60, '*') + "=a\\qb"},
     "",
     2,
     "varnethil: '" + std::string(35, '*') + "'...: $'a\\\\qb' holds a backslash that is neither \\\\ nor \\xHH\n" +
         kTry},
    {"a usage error before a refusal",
     {"-s", "player.1.strength=100", "-s", "bogus=1"},
     "",
     2,
     std::string("varnethil: unknown field 'bogus'") + kListed + kTry},
    {"a refusal", {"-s", "player.1.strength=100"}, "", 1, "varnethil: player.1.strength: 100 is outside 0-99\n"},
    {"a refusal for each field a pattern matches",
     {"-s", "player.[2-4].strength=100"},
     "",
     1,
     "varnethil: player.2.strength: 100 is outside 0-99\n"
     "varnethil: player.3.strength: 100 is outside 0-99\n"
     "varnethil: player.4.strength: 100 is outside 0-99\n"},
    {"a pattern's refusal undone by a later value", {"-s", "weapons.*=100", "--set-from", "-"}, "weapons.*=1\n", 0, ""},
    {"a refused value escaped",
     {"-s", "player.1.name=a\\x1Bb"},
     "",
     1,
     "varnethil: player.1.name: $'a\\\\x1Bb' holds a character no key types\n"},
    // A value is whole digits or no number, judged against the range alone.
    {"letters for a number",
     {"-s", "player.1.strength=abc"},
     "",
     1,
     "varnethil: player.1.strength: 'abc' is not a number\n"},
    {"an empty number", {"-s", "player.1.strength="}, "", 1, "varnethil: player.1.strength: an empty value\n"},
    {"a hexadecimal number", {"-s", "supplies.gold=0x10"}, "", 1, "varnethil: supplies.gold: '0x10' is not a number\n"},
    {"an exponent", {"-s", "player.1.strength=1e1"}, "", 1, "varnethil: player.1.strength: '1e1' is not a number\n"},
    {"digits then letters",
     {"-s", "player.1.strength=12abc"},
     "",
     1,
     "varnethil: player.1.strength: '12abc' is not a number\n"},
    {"a sign", {"-s", "player.1.strength=-1"}, "", 1, "varnethil: player.1.strength: '-1' is not a number\n"},
    {"a blank around the digits",
     {"-s", "player.1.strength=5 "},
     "",
     1,
     "varnethil: player.1.strength: '5 ' is not a number\n"},
    {"a blank written out around the digits",
     {"--set-from", "-"},
     "player.1.strength = 5\\x20 \n",
     1,
     "varnethil: player.1.strength: $'5\\\\x20' is not a number\n"},
    {"a choice out of its range",
     {"-s", "player.1.weapon=65535"},
     "",
     1,
     "varnethil: player.1.weapon: 65535 is outside 0-15\n"},
    {"the widest number out of range",
     {"-s", "player.1.unknown=65536"},
     "",
     1,
     "varnethil: player.1.unknown: 65536 is outside 0-65535\n"},
    {"leading zeros out of range",
     {"-s", "weapons.hands=000100"},
     "",
     1,
     "varnethil: weapons.hands: 000100 is outside 0-99\n"},
    {"a long number cut",
     {"-s", "weapons.hands=" + std::string(50, '9')},
     "",
     1,
     "varnethil: weapons.hands: " + std::string(37, '9') + "... is outside 0-99\n"},
    {"a long text cut",
     {"-s", "weapons.hands=" + std::string(50, 'x')},
     "",
     1,
     "varnethil: weapons.hands: '" + std::string(35, 'x') + "'... is not a number\n"},
    {"a control byte in a number",
     {"-s", "weapons.hands=1\x1b"},
     "",
     1,
     "varnethil: weapons.hands: $'1\\e' is not a number\n"},
    {"two letters for one", {"-s", "player.1.sex=MM"}, "", 1, "varnethil: player.1.sex: 'MM' is not one of M, F\n"},
    {"no letter", {"-s", "player.1.sex=X"}, "", 1, "varnethil: player.1.sex: 'X' is not one of M, F\n"},
    {"an empty letter", {"-s", "player.1.health="}, "", 1, "varnethil: player.1.health: an empty value\n"},
    {"a word for Y or N", {"-s", "quest.horn=yes"}, "", 1, "varnethil: quest.horn: 'yes' is not Y or N\n"},
    {"a location too long",
     {"-s", "supplies.location=12345"},
     "",
     1,
     "varnethil: supplies.location: 12345 is not four hexadecimal digits\n"},
    {"a location's half",
     {"-s", "supplies.location=12"},
     "",
     1,
     "varnethil: supplies.location: 12 is not four hexadecimal digits\n"},
    {"leading zeros taken beyond the width",
     {"-s", "player.1.strength=000013", "-s", "quest.moves-made=00000000004294967295"},
     "",
     0,
     ""},
    {"no party file", {"-s", "supplies.food=1", "gone.sav"}, "", 1, "varnethil: gone.sav: No such file or directory\n"},
    {"no --set-from file", {"--set-from", "gone.txt"}, "", 1, "varnethil: gone.txt: No such file or directory\n"},
    {"a --set-from directory", {"--set-from", "."}, "", 1, "varnethil: .: Is a directory\n"},
    {"a long refused value cut",
     {"-s", "player.1.name=" + std::string(100000, 'x')},
     "",
     1,
     "varnethil: player.1.name: '" + std::string(35, 'x') + "'... is wider than 15 characters\n"},
    {"a refused value from a file cut",
     {"--set-from", "-"},
     "player.1.name=\\x01" + std::string(100, 'y') + "\n",
     1,
     "varnethil: player.1.name: $'\\\\x01" + std::string(29, 'y') + "'... is wider than 15 characters\n"},
    {"a line of the longest length taken",
     {"--set-from", "-"},
     "supplies.food=1\nplayer.1.name=" + std::string(kLongestSetFromLine - 14, 'z') + "\n",
     1,
     "varnethil: player.1.name: '" + std::string(35, 'z') + "'... is wider than 15 characters\n"},
    {"a line one byte longer",
     {"--set-from", "-"},
     "supplies.food=1\nplayer.1.name=" + std::string(kLongestSetFromLine - 13, 'z') + "\n",
     2,
     std::string("varnethil: -:2: line too long\n") + kTry},
    {"a line too long without a newline",
     {"-s", "player.1.strength=100", "--set-from", "-"},
     std::string(kLongestSetFromLine * 3, '\0'),
     2,
     std::string("varnethil: -:1: line too long\n") + kTry},
    {"a usage error on a line before a long one",
     {"--set-from", "-"},
     "supplies.food 1\n" + std::string(kLongestSetFromLine + 1, 'a'),
     2,
     std::string("varnethil: -:1: 'supplies.food 1' is not NAME=VALUE\n") + kTry},
    {"blanks kept inside a line that is no assignment",
     {"--set-from", "-"},
     "  \t# indented comment\n \t supplies.food \t 1 \t\r\n",
     2,
     std::string("varnethil: -:2: $'supplies.food \\t 1' is not NAME=VALUE\n") + kTry},
    {"saved", {"-s", "supplies.food=1", "-s", "supplies.location=0A0b"}, "", 0, ""},
    {"an escaped name", {"-s", "player.1.name=a\\x41\\\\"}, "", 0, ""},
};

// FrontEnds is a plain fixture, so the parameter interface is mixed in here; TEST_P needs both,
// and the plain TEST_F tests stay free of parameters.
class SetStatus : public FrontEnds, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(SetStatus, GivesItsStatusAndItsLines) {
  const StatusCase& c = GetParam();
  const Bytes file = image_bytes(make_party_image({}));
  write_file("party.sav", file);
  age("party.sav");
  const FileStamp before = stamp("party.sav");
  const Outcome run = set(c.arguments, c.input);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  // Holds for both kinds of failure, including the cases that name another file, where party.sav
  // must be left alone as well. Successful cases are checked for status and stderr only, since
  // most of them are meant to write.
  if (c.status != 0) {
    EXPECT_EQ(read_file("party.sav"), file);
    expect_untouched("party.sav", before);
  }
}

// The descriptions contain blanks, commas and quotes, which a GoogleTest name can't, so case_name
// makes a usable name of each.
INSTANTIATE_TEST_SUITE_P(Cases, SetStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return testing::case_name(info.param.what); });

// A file of another size may be no party at all: --set and --set-from
// leave it alone unless --any-size says it is meant; --print, which writes
// nothing, prints it whatever its size.
TEST_F(FrontEnds, AFileOfAnotherSizeIsSetOnlyWithAnySize) {
  // One byte on either side of 502, the extremes of an empty and a much longer file, and a size of
  // 1 for the singular "byte" in the message.
  const std::pair<std::size_t, const char*> sizes[] = {
      {0, "0 bytes"}, {1, "1 byte"}, {501, "501 bytes"}, {503, "503 bytes"}, {9886, "9886 bytes"}};
  for (const auto& [size, shown] : sizes) {
    SCOPED_TRACE(shown);
    PartyOptions options;
    options.file_length = size;
    const Bytes file = make_party_file(options);
    write_file("odd.sav", file);
    age("odd.sav");
    const FileStamp before = stamp("odd.sav");
    const std::string refusal = std::string("varnethil: odd.sav is ") + shown + " long, not 502; not edited\n";
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"-s", "supplies.food=7", "odd.sav"},
                                                      std::vector<std::string>{"--set-from", "-", "odd.sav"}}) {
      // Both forms get the same input, though only the second asks for it with "-". The file must
      // stay untouched after each, so the second starts from the same state as the first.
      const Outcome refused = set(arguments, "supplies.food=7\n");
      EXPECT_EQ(refused.status, 1);
      EXPECT_EQ(refused.err, refusal);
      expect_untouched("odd.sav", before);
    }
    const Outcome printed = print("odd.sav");
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(printed.out.find("supplies.food="), std::string::npos);

    const Outcome taken = set({"--any-size", "-s", "supplies.food=7", "odd.sav"});
    EXPECT_EQ(taken.status, 0) << taken.err;
    // The newline in front ties the match to the start of a line.
    EXPECT_NE(print("odd.sav").out.find("\nsupplies.food=7\n"), std::string::npos);
    const Bytes after = read_file("odd.sav");
    // A short file grows to the full party, so 0, 1 and 501 all end at 502 bytes, while 503 and
    // 9886 keep their length.
    ASSERT_EQ(after.size(), std::max(size, kPartyFileSize));
    // Compares what lies beyond the party: 1 byte for a size of 503, 9384 for 9886. For a short
    // file the range starts at file.end() and is empty, so the check passes without comparing
    // anything.
    EXPECT_TRUE(std::equal(file.begin() + static_cast<std::ptrdiff_t>(std::min(size, kPartyFileSize)), file.end(),
                           after.begin() + static_cast<std::ptrdiff_t>(std::min(size, kPartyFileSize))))
        << "the tail kept";
  }
}

// The name in the refusal is quoted as every name on stderr is.
TEST_F(FrontEnds, TheSizeRefusalQuotesTheName) {
  // The name holds an escape byte and a bell, which would act on a terminal if printed raw. The
  // message has to show them as \e and \x07 inside $'...'.
  write_file("a\x1b]2;x\x07.sav", Bytes(10, 0));
  const Outcome refused = set({"-s", "supplies.food=7", "a\x1b]2;x\x07.sav"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "varnethil: $'a\\e]2;x\\x07.sav' is 10 bytes long, not 502; not edited\n");
}

// Another writer that rewrites the file in place once the load has read
// from it, before the save compares.
class RewrittenAfterLoad : public PosixFileOps {
 public:
  // The real read comes first, so the load gets the old bytes and the change lands only
  // afterwards. A failed or empty read doesn't trigger it, and the flag limits it to one rewrite,
  // so later reads see a file that has settled.
  ssize_t pread(int fd, void* buffer, std::size_t size, off_t offset) override {
    const ssize_t got = PosixFileOps::pread(fd, buffer, size, offset);
    if (got > 0 && !rewritten_) {
      rewritten_ = true;
      // Mode "r+" overwrites the first byte without truncating, so length and inode stay the same
      // and the change shows in the contents. The fclose flushes it to the file before pread
      // returns. The name is fixed, so this class works only on a party.sav in the working
      // directory.
      std::FILE* file = std::fopen("party.sav", "r+");
      std::fputc('!', file);
      std::fclose(file);
    }
    return got;
  }

 private:
  // Never reset, so each run that needs the interference needs a new object.
  bool rewritten_ = false;
};

TEST_F(FrontEnds, AFileChangedBetweenTheReadAndTheWriteIsLeftAlone) {
  Bytes file = image_bytes(make_party_image({}));
  write_file("party.sav", file);
  // Listed after party.sav is written, so that whatever the set adds to the directory is the only
  // possible difference.
  const std::set<std::string> names_before = names_in();
  RewrittenAfterLoad files;
  // The -b is there so that a backup made before the change is noticed would show up in the
  // listing. set() isn't used because it always passes files_, and this run needs the interfering
  // object.
  const CommandLine command =
      parse_command_line({"-b", "-s", "supplies.gold=42"}, [](const char*) -> const char* { return nullptr; });
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(set_fields(command, files, stdin, err), 1);
  EXPECT_EQ(text_of(err), "varnethil: party.sav changed while it was being set; nothing written\n");
  // The expected file is the original with the other writer's byte in it; the gold of 42 must not
  // be there.
  file[0] = '!';
  EXPECT_EQ(read_file("party.sav"), file) << "the other writer's bytes were overwritten";
  EXPECT_EQ(names_in(), names_before) << "a backup or a temporary file was left";
}

TEST_F(FrontEnds, PrintFailuresGoToStderrAlone) {
  const Outcome missing = print("gone.sav");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "varnethil: gone.sav: No such file or directory\n");

  write_file("party.sav", image_bytes(make_party_image({})));
  // On Linux /dev/full opens normally and fails each write with ENOSPC, which gives a full disk
  // without filling one.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  // Output to a FILE is buffered, so the failure may show only at a flush. print_fields has to
  // find it before it returns, because the fclose below comes too late for the status and the
  // message.
  EXPECT_EQ(print_fields(files_, "party.sav", {}, full, err), 1);
  std::fclose(full);
  EXPECT_EQ(text_of(err), "varnethil: write error: No space left on device\n");
}

}  // namespace
}  // namespace varnethil
