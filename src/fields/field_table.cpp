/*
 * Describes the party image's fields as rows of one constant table: screen, words, kind, width,
 * range, and the offset, size and bit of the bytes. Small constexpr helpers build each screen's
 * rows, join() strings them into kRows, and make_all_fields() pairs the rows with players as
 * FieldRefs. The functions at the end take such a reference, find its bytes through image_offset()
 * and decode them by kind. The tables are built at compile time and never change, so the pointers
 * inside a FieldRef stay good for the whole run.
 */
#include "fields/field_table.h"

#include <cstring>

#include "platform/ascii_case.h"

namespace varnethil {
namespace {

// Pairs the letter typed with the byte stored; the record holds kMale or kFemale, not the letter.
constexpr LetterCode kSexLetters[] = {{'M', kMale}, {'F', kFemale}};
constexpr LetterCode kHealthLetters[] = {{'G', 'G'}, {'D', 'D'}, {'S', 'S'}, {'P', 'P'}};

// Width 5 has room for any 16-bit value, up to 65535, so an old value above the field's own limit
// can still be shown in full. The limit must fit in the two bytes, since a store keeps only the
// low ones.
constexpr Field player_number(const char* words, std::size_t offset, std::uint32_t high) {
  return {.screen = FieldScreen::kPlayer,
          .words = words,
          .kind = FieldKind::kNumber,
          .width = 5,
          .high = high,
          .offset = offset,
          .size = 2};
}

// The size is a parameter because weapon and armour take two bytes but type takes one; a wrong
// size would read and overwrite the neighbouring field.
constexpr Field player_choice(const char* words, std::size_t offset, int size, std::uint32_t high) {
  return {.screen = FieldScreen::kPlayer,
          .words = words,
          .kind = FieldKind::kChoice,
          .width = 2,
          .high = high,
          .offset = offset,
          .size = size};
}

// With starts_from_odd_byte, a stored byte that has no letter is offered for editing as it is;
// without it the field opens blank.
constexpr Field player_letter(const char* words, std::size_t offset, std::span<const LetterCode> letters,
                              bool starts_from_odd_byte) {
  return {.screen = FieldScreen::kPlayer,
          .words = words,
          .kind = FieldKind::kLetter,
          .width = 1,
          .letters = letters,
          .starts_from_odd_byte = starts_from_odd_byte,
          .offset = offset,
          .size = 1};
}

// The order of the player editor's cycle.
constexpr Field kPlayerRows[] = {
    {.screen = FieldScreen::kPlayer,
     .words = "Enter player name (15 chars)\n>",
     .kind = FieldKind::kName,
     .width = 15,
     .offset = offsetof(PlayerRecord, name),
     .size = kNameBytes},
    player_number("Enter player Hit Points (0-999)\n>", offsetof(PlayerRecord, hit_points), 999),
    player_number("Enter player MAX Hit Points (0-999)\n>", offsetof(PlayerRecord, max_hit_points), 999),
    player_number("Enter player Experience (0-9999)\n>", offsetof(PlayerRecord, experience), 9999),
    player_number("Enter player Strength (0-99)\n>", offsetof(PlayerRecord, strength), 99),
    player_number("Enter player Dexterity (0-99)\n>", offsetof(PlayerRecord, dexterity), 99),
    player_number("Enter player Intelligence (0-99)\n>", offsetof(PlayerRecord, intelligence), 99),
    player_number("Enter player Magic (0-999)\n>", offsetof(PlayerRecord, magic_points), 999),
    player_number("Enter player Unknown (0-65535)\n>", offsetof(PlayerRecord, unknown), 65535),
    player_choice("Enter player Weapon (0-15)\n>", offsetof(PlayerRecord, weapon), 2, 15),
    player_choice("Enter player Armour (0-7)\n>", offsetof(PlayerRecord, armour), 2, 7),
    player_letter("Enter player Sex (M/F)\n>", offsetof(PlayerRecord, sex), kSexLetters, false),
    player_choice("Enter player Type (0-7)\n>", offsetof(PlayerRecord, type), 1, 7),
    player_letter("Enter player Health (G/D/S/P)\n>", offsetof(PlayerRecord, health), kHealthLetters, true),
};
// Checks the number of rows only. Their order must be kept the same as in player_layout, which is
// indexed by the same k.
static_assert(std::size(kPlayerRows) == kPlayerFieldCount);

// A count screen's rows: count i of the array at `first`, named by entry i.
template <std::size_t N>
constexpr std::array<Field, N> counts(FieldScreen screen, const NameTable& names, std::size_t first) {
  // Each count takes two bytes, so entry 3 lies at first + 6. N must match both the array in the
  // image and its name table.
  std::array<Field, N> rows{};
  for (std::size_t i = 0; i < N; ++i)
    rows[i] = {.screen = screen,
               .names = &names,
               .entry = static_cast<int>(i),
               .kind = FieldKind::kNumber,
               .width = 2,
               .high = 99,
               .offset = first + 2 * i,
               .size = 2};
  return rows;
}

// Virtues are 16-bit numbers although only 0-127 is accepted, hence the step of two bytes.
constexpr Field virtue(int i) {
  return {.screen = FieldScreen::kQuest,
          .words = "Virtue of %s",
          .names = &virtue_names,
          .entry = i,
          .kind = FieldKind::kNumber,
          .width = 3,
          .high = 127,
          .offset = offsetof(PartyImage, virtues) + 2 * static_cast<std::size_t>(i),
          .size = 2};
}

// The bit is counted from the lowest bit of the first byte, so bit 9 of a two-byte set is bit 1 of
// its second byte.
constexpr Field yes_no(const char* words, const NameTable* names, int entry, std::size_t offset, int size, int bit) {
  return {.screen = FieldScreen::kQuest,
          .words = words,
          .names = names,
          .entry = entry,
          .kind = FieldKind::kYesNo,
          .width = 1,
          .offset = offset,
          .size = size,
          .bit = bit};
}
constexpr Field rune(int i) { return yes_no("Rune of %s", &virtue_names, i, offsetof(PartyImage, runes), 1, i); }
constexpr Field stone(int i) { return yes_no("%s stone", &stone_names, i, offsetof(PartyImage, stones), 1, i); }
// quest_items bit 1 and bits 10-15 have no cell: they pass through untouched.
constexpr Field quest_item(const char* words, int bit) {
  // The words have no %s and there is no name table, so the entry number 0 is unused.
  return yes_no(words, nullptr, 0, offsetof(PartyImage, quest_items), 2, bit);
}

// The quest grid: the left column top to bottom, then the right one.
constexpr Field kQuestRows[] = {
    virtue(0),
    virtue(1),
    virtue(2),
    virtue(3),
    virtue(4),
    virtue(5),
    virtue(6),
    virtue(7),
    rune(0),
    rune(1),
    rune(2),
    rune(3),
    rune(4),
    rune(5),
    rune(6),
    rune(7),
    {.screen = FieldScreen::kQuest,
     .words = "Moves Made",
     .kind = FieldKind::kNumber,
     .width = 10,
     .high = 4294967295,
     .offset = offsetof(PartyImage, moves_made),
     .size = 4},
    stone(0),
    stone(1),
    stone(2),
    stone(3),
    stone(4),
    stone(5),
    stone(6),
    stone(7),
    quest_item("Skull of Mondain", 0),
    quest_item("Candle of Love", 2),
    quest_item("Book of Truth", 3),
    quest_item("Bell of Courage", 4),
    quest_item("Key of Love", 5),
    quest_item("Key of Truth", 6),
    quest_item("Key of Courage", 7),
    quest_item("Horn", 8),
    quest_item("Wheel", 9),
};

// The size is two bytes unless given; food passes 4 because its limit fills 32 bits.
constexpr Field supply(const char* words, int width, std::uint32_t high, std::size_t offset, int size = 2) {
  return {.screen = FieldScreen::kSupplies,
          .words = words,
          .kind = FieldKind::kNumber,
          .width = width,
          .high = high,
          .offset = offset,
          .size = size};
}

// The blanks before the colons line the labels up on screen, and field_name() strips them. The
// location covers two bytes from location_x on, x first and then y.
constexpr Field kSupplyRows[] = {
    supply("Food    :", 10, 4294967295, offsetof(PartyImage, food), 4),
    supply("Gold    :", 5, 9999, offsetof(PartyImage, gold)),
    supply("Torches :", 2, 99, offsetof(PartyImage, torches)),
    supply("Gems    :", 2, 99, offsetof(PartyImage, gems)),
    supply("Keys    :", 2, 99, offsetof(PartyImage, keys)),
    supply("Sextants:", 2, 99, offsetof(PartyImage, sextants)),
    {.screen = FieldScreen::kSupplies,
     .words = "Location:",
     .kind = FieldKind::kLocation,
     .width = 4,
     .offset = offsetof(PartyImage, location_x),
     .size = 2},
};

// Copies the arrays one after another into a single array sized to their sum; n is where the next
// part starts. The comma fold runs left to right, so the parts keep the order in which they are
// passed.
template <std::size_t... N>
constexpr auto join(const std::array<Field, N>&... parts) {
  std::array<Field, (N + ...)> rows{};
  std::size_t n = 0;
  ((std::copy(parts.begin(), parts.end(), rows.begin() + static_cast<std::ptrdiff_t>(n)), n += N), ...);
  return rows;
}

// The rows of one screen must stay together, because screen_fields() returns them as a single run.
constexpr auto kRows =
    join(std::to_array(kPlayerRows), counts<8>(FieldScreen::kArmour, armour_names, offsetof(PartyImage, armour_counts)),
         counts<16>(FieldScreen::kWeapons, weapon_names, offsetof(PartyImage, weapon_counts)),
         counts<26>(FieldScreen::kSpells, spell_names, offsetof(PartyImage, spell_counts)),
         counts<8>(FieldScreen::kReagents, reagent_names, offsetof(PartyImage, reagent_counts)),
         std::to_array(kQuestRows), std::to_array(kSupplyRows));

// A player row names a field of each player; every other row names one.
constexpr std::size_t field_count() {
  // 14 player rows for 8 players make 112, and the other screens add 8 + 16 + 26 + 8 + 34 + 7 =
  // 99, so there are 211 references.
  std::size_t count = 0;
  for (const Field& field : kRows) count += field.screen == FieldScreen::kPlayer ? kPlayerCount : 1;
  return count;
}

constexpr std::array<FieldRef, field_count()> make_all_fields() {
  std::array<FieldRef, field_count()> refs{};
  std::size_t n = 0;
  // The player loop is the outer one, so all fields of the first player come before those of the
  // second, and the other screens follow. A search that takes the first match depends on this
  // order.
  for (int player = 0; player < kPlayerCount; ++player)
    for (const Field& field : kRows)
      if (field.screen == FieldScreen::kPlayer) refs[n++] = {&field, player};
  for (const Field& field : kRows)
    if (field.screen != FieldScreen::kPlayer) refs[n++] = {&field, 0};
  return refs;
}

constexpr auto kAllFields = make_all_fields();

// Indexed by the number of a FieldScreen, so the order must follow that enum. These words begin
// the field names, and changing one changes the names that find_field() accepts.
constexpr const char* kScreenNames[] = {"player", "armour", "weapons", "spells", "reagents", "quest", "supplies"};

}  // namespace

const std::span<const Field> field_rows{kRows};

// Finds the first row of the screen and the end of its run. A screen without rows gives an empty
// span.
std::span<const Field> screen_fields(FieldScreen screen) {
  std::size_t first = 0;
  while (first < kRows.size() && kRows[first].screen != screen) ++first;
  std::size_t last = first;
  while (last < kRows.size() && kRows[last].screen == screen) ++last;
  return field_rows.subspan(first, last - first);
}

// The index counts within the screen, not within the whole table, and is not checked. The player
// matters for player fields alone; image_offset() ignores it for the rest.
FieldRef screen_field(FieldScreen screen, int index, int player) {
  return {&screen_fields(screen)[static_cast<std::size_t>(index)], player};
}

std::span<const FieldRef> all_fields() { return kAllFields; }

// Puts the entry's name in place of %s by hand, without a printf call, so every other character is
// copied as it stands. "Virtue of %s" with entry 0 takes the first of virtue_names.
std::string field_words(const Field& field) {
  const char* name = field.names ? field.names->name(static_cast<std::uint32_t>(field.entry)) : "";
  std::string words;
  for (const char* p = field.words; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      words += name;
      ++p;
    } else {
      words += *p;
    }
  }
  return words;
}

// Builds the name from the words on screen: "Enter player MAX Hit Points (0-999)" for player 0
// gives "player.1.max-hit-points", and "Food    :" gives "supplies.food". Changing a label or
// prompt therefore changes the field's name.
std::string field_name(FieldRef ref) {
  std::string words = field_words(*ref.field);
  // A player field's words are its prompt: the name is what stands between
  // "Enter player" and the range.
  constexpr std::string_view kPromptStart = "Enter player ";
  if (words.starts_with(kPromptStart)) {
    words.erase(0, kPromptStart.size());
    // Every player prompt must contain " (" after its name; without it find() gives npos and
    // resize() throws.
    words.resize(words.find(" ("));
  }
  // The colon goes first, since the padding blanks stand before it and only then are at the end.
  if (!words.empty() && words.back() == ':') words.pop_back();
  while (!words.empty() && words.back() == ' ') words.pop_back();

  std::string name = kScreenNames[static_cast<int>(ref.field->screen)];
  if (ref.field->screen == FieldScreen::kPlayer) name += "." + std::to_string(ref.player + 1);
  name += '.';
  bool blank = false;
  for (char c : words) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    // The hyphen is written when the next word begins, so a run of several blanks gives just one.
    if (blank) name += '-';
    blank = false;
    name += ascii_lower(c);
  }
  return name;
}

// A player row's offset counts from the start of a PlayerRecord, so the records before it are
// added: player 2 lies two records past the start of players. Other offsets already count from the
// start of the image.
std::size_t image_offset(FieldRef ref) {
  const std::size_t base =
      ref.field->screen == FieldScreen::kPlayer
          ? offsetof(PartyImage, players) + sizeof(PlayerRecord) * static_cast<std::size_t>(ref.player)
          : 0;
  return base + ref.field->offset;
}

std::uint32_t stored_value(const PartyImage& image, FieldRef ref) {
  const Field& field = *ref.field;
  const std::uint8_t* bytes = image.data() + image_offset(ref);
  // A location is the one kind stored high byte first: x = 0x1F and y = 0x2A read as 0x1F2A.
  if (field.kind == FieldKind::kLocation) return static_cast<std::uint32_t>(bytes[0] << 8 | bytes[1]);
  std::uint32_t value = 0;
  // Numbers lie low byte first, so the loop starts at the last byte: E7 03 gives 0x03, then 0x03E7
  // = 999. Going byte by byte makes the result independent of the host's byte order and alignment.
  for (int i = field.size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  if (field.kind == FieldKind::kYesNo) return value >> field.bit & 1;
  return value;
}

std::string stored_name(const PartyImage& image, FieldRef ref) {
  const char* bytes = reinterpret_cast<const char*>(image.data() + image_offset(ref));
  // The length is bounded, so a name that fills all its bytes without a NUL does not run on into
  // the next field.
  return std::string(bytes, strnlen(bytes, kNameBytes));
}

// The reverse of the judge's lookup, from stored byte to letter; callers must handle the null
// given for an unknown byte.
const LetterCode* letter_for(const Field& field, std::uint32_t byte) {
  for (const LetterCode& code : field.letters)
    if (code.byte == byte) return &code;
  return nullptr;
}

// Tells whether the stored value is one the judge would not accept if typed, such as 1200 hit
// points against a limit of 999. Such a value can come in with the image, since reading does not
// check ranges.
bool stored_value_is_odd(const PartyImage& image, FieldRef ref) {
  const Field& field = *ref.field;
  const std::uint32_t stored = stored_value(image, ref);
  switch (field.kind) {
    case FieldKind::kNumber:
    case FieldKind::kChoice: return stored < field.low || stored > field.high;
    case FieldKind::kLetter:
      // Upper-cased first, as the judge does with typed text, so a stored 'g' for health is not
      // odd.
      return letter_for(field, static_cast<std::uint8_t>(ascii_upper(static_cast<char>(stored)))) == nullptr;
    // Any bytes make a name or a location, and a single bit is always yes or no, so these kinds
    // have no odd values.
    case FieldKind::kName:
    case FieldKind::kYesNo:
    case FieldKind::kLocation: return false;
  }
  return false;
}

}  // namespace varnethil
