/*
 * Describes the editable fields as constant rows and reads their values out of the party image.
 * Small constexpr builders make the rows of each screen, join puts them into kRows, and
 * static_asserts check the order and names that the lookups rely on. A FieldRef pairs a row with a
 * player; image_offset turns it into a byte position, from which stored_value and stored_name
 * read. Writing is left to store_field, which uses the same offsets and must keep the same byte
 * order.
 */
#include "fields/field_table.h"

#include <cstdlib>
#include <cstring>

#include "base/ascii_case.h"

namespace varnethil {
namespace {

// Each entry pairs the letter typed with the byte stored. Typed text is upper-cased before it is
// compared, so the letters here must be capitals.
constexpr LetterCode kSexLetters[] = {{'M', kMale}, {'F', kFemale}};
constexpr LetterCode kHealthLetters[] = {{'G', 'G'}, {'D', 'D'}, {'S', 'S'}, {'P', 'P'}};

// These numbers share a width of five characters and two bytes of storage; only the upper limit
// differs. The limit, not the width, decides what is accepted: 1000 fits the width but is refused
// for hit points.
constexpr Field player_number(const char* name, const char* words, std::size_t offset, std::uint32_t high) {
  return {.screen = FieldScreen::kPlayer,
          .name = name,
          .words = words,
          .kind = FieldKind::kNumber,
          .width = 5,
          .high = high,
          .offset = offset,
          .size = 2};
}

// high is the last valid entry of the name list, so the weapon's 15 stands for sixteen names,
// 0-15. The size is passed in because the type takes one byte while weapon and armour take two.
constexpr Field player_choice(const char* name, const char* words, std::size_t offset, int size, std::uint32_t high) {
  return {.screen = FieldScreen::kPlayer,
          .name = name,
          .words = words,
          .kind = FieldKind::kChoice,
          .width = 2,
          .high = high,
          .offset = offset,
          .size = size};
}

// starts_from_odd_byte matters only when the stored byte has no letter in the list: start_text
// then offers the byte itself instead of a blank.
constexpr Field player_letter(const char* name, const char* words, std::size_t offset,
                              std::span<const LetterCode> letters, bool starts_from_odd_byte) {
  return {.screen = FieldScreen::kPlayer,
          .name = name,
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
     .name = "name",
     .words = "name",
     .kind = FieldKind::kName,
     .width = 15,
     .offset = offsetof(PlayerRecord, name),
     .size = kNameBytes},
    player_number("hit-points", "Hit Points", offsetof(PlayerRecord, hit_points), 999),
    player_number("max-hit-points", "MAX Hit Points", offsetof(PlayerRecord, max_hit_points), 999),
    player_number("experience", "Experience", offsetof(PlayerRecord, experience), 9999),
    player_number("strength", "Strength", offsetof(PlayerRecord, strength), 99),
    player_number("dexterity", "Dexterity", offsetof(PlayerRecord, dexterity), 99),
    player_number("intelligence", "Intelligence", offsetof(PlayerRecord, intelligence), 99),
    player_number("magic", "Magic", offsetof(PlayerRecord, magic_points), 999),
    player_number("unknown", "Unknown", offsetof(PlayerRecord, unknown), 65535),
    player_choice("weapon", "Weapon", offsetof(PlayerRecord, weapon), 2, 15),
    player_choice("armour", "Armour", offsetof(PlayerRecord, armour), 2, 7),
    player_letter("sex", "Sex", offsetof(PlayerRecord, sex), kSexLetters, false),
    player_choice("type", "Type", offsetof(PlayerRecord, type), 1, 7),
    player_letter("health", "Health", offsetof(PlayerRecord, health), kHealthLetters, true),
};
// The player sheet uses one index for these rows and for player_layout, so adding or moving a row
// here needs the same change there.
static_assert(std::size(kPlayerRows) == kPlayerFieldCount);

// The count screens' names, entry by entry of their name tables.
constexpr const char* kArmourNames[] = {"skin",       "cloth",       "leather",     "chain-mail",
                                        "plate-mail", "magic-chain", "magic-plate", "mystic-robe"};
constexpr const char* kWeaponNames[] = {"hands",       "staff",     "dagger",     "sling",       "mace",    "axe",
                                        "sword",       "bow",       "crossbow",   "flaming-oil", "halberd", "magic-axe",
                                        "magic-sword", "magic-bow", "magic-wand", "mystic-sword"};
constexpr const char* kSpellNames[] = {"awaken", "blink",   "cure",      "dispell",   "energy", "fireball",   "gate",
                                       "heal",   "iceball", "jinx",      "kill",      "light",  "magic-misl", "negate",
                                       "open",   "protect", "quickness", "resurrect", "sleep",  "tremor",     "undead",
                                       "view",   "winds",   "x-it",      "y-up",      "z-down"};
constexpr const char* kReagentNames[] = {"sulfur-ash", "ginseng",     "garlic",     "spider-silk",
                                         "blood-moss", "black-pearl", "nightshade", "mandrake"};

// A count screen's rows: count i of the array at `first`, named `field_names[i]`
// and labelled by entry i of `labels`.
template <std::size_t N>
constexpr std::array<Field, N> counts(FieldScreen screen, const char* const (&field_names)[N], const NameTable& labels,
                                      std::size_t first) {
  // N comes from the list of names, so one more name makes one more row and reads two bytes
  // further on. "axe" is entry 5 and lies 10 bytes into weapon_counts. The order of the names is
  // thus the order of the stored counts and of the labels.
  std::array<Field, N> rows{};
  for (std::size_t i = 0; i < N; ++i)
    rows[i] = {.screen = screen,
               .name = field_names[i],
               .names = &labels,
               .entry = static_cast<int>(i),
               .kind = FieldKind::kNumber,
               .width = 2,
               .high = 99,
               .offset = first + 2 * i,
               .size = 2};
  return rows;
}

// i picks both the name in virtue_names and the two-byte entry of virtues, so virtue 3 lies 6
// bytes into the array.
constexpr Field virtue(int i, const char* name) {
  return {.screen = FieldScreen::kQuest,
          .name = name,
          .words = "Virtue of %s",
          .names = &virtue_names,
          .entry = i,
          .kind = FieldKind::kNumber,
          .width = 3,
          .high = 127,
          .offset = offsetof(PartyImage, virtues) + 2 * static_cast<std::size_t>(i),
          .size = 2};
}

// bit counts from the lowest bit of the value that stored_value puts together low byte first. With
// size 2, bit 8, the horn, is the lowest bit of the second byte.
constexpr Field yes_no(const char* name, const char* words, const NameTable* names, int entry, std::size_t offset,
                       int size, int bit) {
  return {.screen = FieldScreen::kQuest,
          .name = name,
          .words = words,
          .names = names,
          .entry = entry,
          .kind = FieldKind::kYesNo,
          .width = 1,
          .offset = offset,
          .size = size,
          .bit = bit};
}
// The eight runes share one byte, one bit each: rune 2 has the mask 4. The offset is therefore the
// same for all of them.
constexpr Field rune(int i, const char* name) {
  return yes_no(name, "Rune of %s", &virtue_names, i, offsetof(PartyImage, runes), 1, i);
}
// Stones are packed as the runes are, but take their labels from a table of their own.
constexpr Field stone(int i, const char* name) {
  return yes_no(name, "%s stone", &stone_names, i, offsetof(PartyImage, stones), 1, i);
}
// quest_items bit 1 and bits 10-15 have no cell: they pass through untouched.
constexpr Field quest_item(const char* name, const char* words, int bit) {
  // No name table is needed, as these labels are written out in full and hold no "%s".
  return yes_no(name, words, nullptr, 0, offsetof(PartyImage, quest_items), 2, bit);
}

// The quest grid: the left column top to bottom, then the right one.
constexpr Field kQuestRows[] = {
    virtue(0, "virtue-of-honesty"),
    virtue(1, "virtue-of-compassion"),
    virtue(2, "virtue-of-valor"),
    virtue(3, "virtue-of-justice"),
    virtue(4, "virtue-of-sacrifice"),
    virtue(5, "virtue-of-honor"),
    virtue(6, "virtue-of-spirituality"),
    virtue(7, "virtue-of-humility"),
    rune(0, "rune-of-honesty"),
    rune(1, "rune-of-compassion"),
    rune(2, "rune-of-valor"),
    rune(3, "rune-of-justice"),
    rune(4, "rune-of-sacrifice"),
    rune(5, "rune-of-honor"),
    rune(6, "rune-of-spirituality"),
    rune(7, "rune-of-humility"),
    {.screen = FieldScreen::kQuest,
     .name = "moves-made",
     .words = "Moves Made",
     .kind = FieldKind::kNumber,
     .width = 10,
     .high = 4294967295,
     .offset = offsetof(PartyImage, moves_made),
     .size = 4},
    stone(0, "blue-stone"),
    stone(1, "yellow-stone"),
    stone(2, "red-stone"),
    stone(3, "green-stone"),
    stone(4, "orange-stone"),
    stone(5, "purple-stone"),
    stone(6, "white-stone"),
    stone(7, "black-stone"),
    quest_item("skull-of-mondain", "Skull of Mondain", 0),
    quest_item("candle-of-love", "Candle of Love", 2),
    quest_item("book-of-truth", "Book of Truth", 3),
    quest_item("bell-of-courage", "Bell of Courage", 4),
    quest_item("key-of-love", "Key of Love", 5),
    quest_item("key-of-truth", "Key of Truth", 6),
    quest_item("key-of-courage", "Key of Courage", 7),
    quest_item("horn", "Horn", 8),
    quest_item("wheel", "Wheel", 9),
};

// Two bytes suffice for the limits up to 9999; food passes 4, because its limit of 4294967295
// fills 32 bits.
constexpr Field supply(const char* name, const char* words, int width, std::uint32_t high, std::size_t offset,
                       int size = 2) {
  return {.screen = FieldScreen::kSupplies,
          .name = name,
          .words = words,
          .kind = FieldKind::kNumber,
          .width = width,
          .high = high,
          .offset = offset,
          .size = size};
}

constexpr Field kSupplyRows[] = {
    supply("food", "Food    :", 10, 4294967295, offsetof(PartyImage, food), 4),
    supply("gold", "Gold    :", 5, 9999, offsetof(PartyImage, gold)),
    supply("torches", "Torches :", 2, 99, offsetof(PartyImage, torches)),
    supply("gems", "Gems    :", 2, 99, offsetof(PartyImage, gems)),
    supply("keys", "Keys    :", 2, 99, offsetof(PartyImage, keys)),
    supply("sextants", "Sextants:", 2, 99, offsetof(PartyImage, sextants)),
    {.screen = FieldScreen::kSupplies,
     .name = "location",
     .words = "Location:",
     .kind = FieldKind::kLocation,
     .width = 4,
     .offset = offsetof(PartyImage, location_x),
     .size = 2},
};

template <std::size_t... N>
constexpr auto join(const std::array<Field, N>&... parts) {
  // The array's length is the sum of the parts' lengths. The comma fold runs left to right and
  // moves n on after each copy, so each part begins where the one before it ended.
  std::array<Field, (N + ...)> rows{};
  std::size_t n = 0;
  ((std::copy(parts.begin(), parts.end(), rows.begin() + static_cast<std::ptrdiff_t>(n)), n += N), ...);
  return rows;
}

// The order of the arguments is the order of the rows, and the checks below depend on it. A new
// screen needs its part here, its value in FieldScreen and its entry in kScreenNames.
constexpr auto kRows =
    join(std::to_array(kPlayerRows),
         counts(FieldScreen::kArmour, kArmourNames, armour_names, offsetof(PartyImage, armour_counts)),
         counts(FieldScreen::kWeapons, kWeaponNames, weapon_names, offsetof(PartyImage, weapon_counts)),
         counts(FieldScreen::kSpells, kSpellNames, spell_names, offsetof(PartyImage, spell_counts)),
         counts(FieldScreen::kReagents, kReagentNames, reagent_names, offsetof(PartyImage, reagent_counts)),
         std::to_array(kQuestRows), std::to_array(kSupplyRows));

// The rows stand screen by screen in the order of FieldScreen, each screen's
// together, and every screen has some: screen_fields finds a screen's rows
// as one run.
constexpr bool rows_in_screen_order() {
  int screen = 0;
  for (const Field& field : kRows) {
    const int of = static_cast<int>(field.screen);
    // The screen may stay the same or go up by one. A step back would split a screen's run, and a
    // step of two would skip a screen that has no rows.
    if (of != screen && of != screen + 1) return false;
    screen = of;
  }
  // The loop alone would let the first row belong to screen 1, and would not notice that the last
  // screens were absent; these two tests cover both ends.
  return static_cast<int>(kRows.front().screen) == 0 && screen == kFieldScreenCount - 1;
}
static_assert(rows_in_screen_order(), "the join lists every screen's rows once, in the order of FieldScreen");

// Every row has a name, and no other row of its screen has it.
constexpr bool rows_have_names_of_their_own() {
  // Each row is compared with those before it, which covers each pair once. The string_view makes
  // this a comparison of characters, where two plain pointers would compare addresses. Rows of
  // different screens may share a name, because field_name puts the screen's name in front.
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].name == nullptr || *kRows[i].name == '\0') return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kRows[j].screen == kRows[i].screen && std::string_view(kRows[j].name) == kRows[i].name) return false;
  }
  return true;
}
static_assert(rows_have_names_of_their_own());

// A player row names a field of each player; every other row names one.
constexpr std::size_t field_count() {
  // Used as the length of the array below, so it must count exactly what make_all_fields fills in.
  // With eight players, the 14 player rows give 112 and the 99 other rows one each, 211 in all.
  std::size_t count = 0;
  for (const Field& field : kRows) count += field.screen == FieldScreen::kPlayer ? kPlayerCount : 1;
  return count;
}

// Lists the first player's fields, then the next player's, and last the rows of the other screens.
// nearest_field_name settles ties by this order. The refs point into kRows, which lasts as long as
// the program, so they can be copied and kept.
constexpr std::array<FieldRef, field_count()> make_all_fields() {
  std::array<FieldRef, field_count()> refs{};
  std::size_t n = 0;
  for (int player = 0; player < kPlayerCount; ++player)
    for (const Field& field : kRows)
      if (field.screen == FieldScreen::kPlayer) refs[n++] = {&field, player};
  // The player number 0 is a filler here: image_offset and field_name look at it only for player
  // rows.
  for (const Field& field : kRows)
    if (field.screen != FieldScreen::kPlayer) refs[n++] = {&field, 0};
  return refs;
}

constexpr auto kAllFields = make_all_fields();

// The first word of every field name of a screen, in the order of FieldScreen.
struct ScreenName {
  // Lookups go by position; this member is there for the order check below.
  FieldScreen screen;
  const char* name;
};
constexpr ScreenName kScreenNames[] = {
    {.screen = FieldScreen::kPlayer, .name = "player"},     {.screen = FieldScreen::kArmour, .name = "armour"},
    {.screen = FieldScreen::kWeapons, .name = "weapons"},   {.screen = FieldScreen::kSpells, .name = "spells"},
    {.screen = FieldScreen::kReagents, .name = "reagents"}, {.screen = FieldScreen::kQuest, .name = "quest"},
    {.screen = FieldScreen::kSupplies, .name = "supplies"},
};
static_assert(std::size(kScreenNames) == kFieldScreenCount, "every screen has its name");
// field_name uses the screen's number as an index, so an entry out of place would give fields the
// name of another screen.
static_assert(
    [] {
      for (int i = 0; i < kFieldScreenCount; ++i)
        if (kScreenNames[i].screen != static_cast<FieldScreen>(i)) return false;
      return true;
    }(),
    "the names stand in the order of FieldScreen");

}  // namespace

// A view of the rows, which copies none of them.
const std::span<const Field> field_rows{kRows};

// Finds the first row of the screen, then the first one after it that belongs elsewhere. The
// player's rows are 0-13, so first is 0 and last is 14; for armour they are 14 and 22. This works
// only because a screen's rows stand together.
std::span<const Field> screen_fields(FieldScreen screen) {
  std::size_t first = 0;
  while (first < kRows.size() && kRows[first].screen != screen) ++first;
  std::size_t last = first;
  while (last < kRows.size() && kRows[last].screen == screen) ++last;
  return field_rows.subspan(first, last - first);
}

// The result refers to the static table, so it stays valid after the call.
const Field& screen_row(FieldScreen screen, std::string_view name) {
  for (const Field& field : screen_fields(screen))
    if (field.name == name) return field;
  std::abort();  // the program names only rows its screens have
}

// index counts within the screen, not within kRows, and must be below the number of the screen's
// rows; it is not checked here.
FieldRef screen_field(FieldScreen screen, int index, int player) {
  return {&screen_fields(screen)[static_cast<std::size_t>(index)], player};
}

std::span<const FieldRef> all_fields() { return kAllFields; }

// Fills the row's name into its label. If the entry is called "Valor", "Rune of %s" becomes "Rune
// of Valor"; a label without "%s" comes out as written.
std::string field_words(const Field& field) {
  const char* name = field.names ? field.names->name(static_cast<std::uint32_t>(field.entry)) : "";
  std::string words;
  for (const char* p = field.words; *p; ++p) {
    // Looking one character ahead is fine at the end of the label, where p[1] is the closing NUL.
    if (p[0] == '%' && p[1] == 's') {
      words += name;
      ++p;
    } else {
      words += *p;
    }
  }
  return words;
}

std::string field_range(const Field& field) { return std::to_string(field.low) + "-" + std::to_string(field.high); }

// Builds the name that find_field compares with, such as "quest.horn". Players are numbered from 0
// in a FieldRef but from 1 in names, so the first player's magic is "player.1.magic".
std::string field_name(FieldRef ref) {
  std::string name = kScreenNames[static_cast<int>(ref.field->screen)].name;
  if (ref.field->screen == FieldScreen::kPlayer) name += "." + std::to_string(ref.player + 1);
  return name + "." + ref.field->name;
}

std::size_t image_offset(FieldRef ref) {
  // A player row's offset counts from the start of a player's record, so the record's own place is
  // added; the other rows already count from the start of the image.
  const std::size_t base =
      ref.field->screen == FieldScreen::kPlayer
          ? offsetof(PartyImage, players) + sizeof(PlayerRecord) * static_cast<std::size_t>(ref.player)
          : 0;
  return base + ref.field->offset;
}

// Gives the raw contents, with no check against the row's limits. Names go through stored_name
// instead, as 16 bytes do not fit the result.
std::uint32_t stored_value(const PartyImage& image, FieldRef ref) {
  const Field& field = *ref.field;
  const std::uint8_t* bytes = image.data() + image_offset(ref);
  // x comes first in the image and becomes the high byte: 1A 2F reads as 0x1A2F, the same form
  // judge_location gives.
  if (field.kind == FieldKind::kLocation) return static_cast<std::uint32_t>(bytes[0] << 8 | bytes[1]);
  std::uint32_t value = 0;
  // The low byte comes first in the image, so the loop starts from the last one: E7 03 gives
  // 0x03E7, which is 999.
  for (int i = field.size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  // The shift is done before the mask, leaving 0 or 1.
  if (field.kind == FieldKind::kYesNo) return value >> field.bit & 1;
  return value;
}

std::string stored_name(const PartyImage& image, FieldRef ref) {
  const char* bytes = reinterpret_cast<const char*>(image.data() + image_offset(ref));
  // Stops at the first NUL or after 16 bytes, so a record filled to the end is not read past.
  return std::string(bytes, strnlen(bytes, kNameBytes));
}

// The reverse of the lookup in judge_field: from byte to letter. The comparison is exact, so a
// lower-case 'g' in the health byte finds nothing here, and callers must expect a null result.
const LetterCode* letter_for(const Field& field, std::uint32_t byte) {
  for (const LetterCode& code : field.letters)
    if (code.byte == byte) return &code;
  return nullptr;
}

// Tells whether the image holds something judge_field would not have let in, such as a strength of
// 150 where 99 is the limit.
bool stored_value_is_odd(const PartyImage& image, FieldRef ref) {
  const Field& field = *ref.field;
  const std::uint32_t stored = stored_value(image, ref);
  switch (field.kind) {
    case FieldKind::kNumber:
    case FieldKind::kChoice: return stored < field.low || stored > field.high;
    case FieldKind::kLetter:
      // Upper-casing first means a stored 'g' counts as G and is not odd, just as judge_field
      // would accept it when typed.
      return letter_for(field, static_cast<std::uint8_t>(ascii_upper(static_cast<char>(stored)))) == nullptr;
    // These kinds have no limits to break: any bytes make a name or a location, and a single bit
    // is either yes or no.
    case FieldKind::kName:
    case FieldKind::kYesNo:
    case FieldKind::kLocation: return false;
  }
  return false;
}

}  // namespace varnethil
