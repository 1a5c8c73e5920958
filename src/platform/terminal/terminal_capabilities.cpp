/*
 * Turns a terminal's terminfo entry and a handful of environment variables into one
 * TerminalCapabilities value. The environment is captured first as a plain TerminalEnvironment, so
 * a caller can pass its own in place of the process's. read_terminal_capabilities then loads the
 * entry named by TERM, and each later terminfo lookup reads that loaded entry, so the load has to
 * succeed first. Drawing strings become TerminalCodes, where capabilities with parameters are kept
 * as caching functions, and key strings join a built-in table as sequences for the decoder.
 */
#include "platform/terminal/terminal_capabilities.h"

#include <langinfo.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "base/shown_argument.h"
#include "platform/sound/flash_tone_output.h"
#include "platform/terminal/terminfo.h"

namespace varnethil {
namespace {

// Keeps unset apart from set but empty: the first gives nullopt, the second an empty string. The
// value is copied, so a later change to the environment cannot alter it.
std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// The one rule for the Linux console: TERM=linux or one of its variants
// (linux-16color, linux-c...).
bool names_console(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

// The variants terminals send for the keys the screens use, in normal and
// application cursor-key mode, plus the keypad in application mode.
constexpr KeySequence kCommonKeySequences[] = {
    {"\x1b[A", DecodedKey::scan(scan_codes::kUp)},
    {"\x1bOA", DecodedKey::scan(scan_codes::kUp)},
    {"\x1b[B", DecodedKey::scan(scan_codes::kDown)},
    {"\x1bOB", DecodedKey::scan(scan_codes::kDown)},
    {"\x1b[C", DecodedKey::scan(scan_codes::kRight)},
    {"\x1bOC", DecodedKey::scan(scan_codes::kRight)},
    {"\x1b[D", DecodedKey::scan(scan_codes::kLeft)},
    {"\x1bOD", DecodedKey::scan(scan_codes::kLeft)},
    {"\x1b[H", DecodedKey::scan(scan_codes::kHome)},
    {"\x1b[1~", DecodedKey::scan(scan_codes::kHome)},
    {"\x1bOH", DecodedKey::scan(scan_codes::kHome)},
    {"\x1b[7~", DecodedKey::scan(scan_codes::kHome)},
    {"\x1b[F", DecodedKey::scan(scan_codes::kEnd)},
    {"\x1b[4~", DecodedKey::scan(scan_codes::kEnd)},
    {"\x1bOF", DecodedKey::scan(scan_codes::kEnd)},
    {"\x1b[8~", DecodedKey::scan(scan_codes::kEnd)},
    {"\x1b[2~", DecodedKey::scan(scan_codes::kInsert)},
    {"\x1b[3~", DecodedKey::scan(scan_codes::kDelete)},
    {"\x1b[5~", DecodedKey::scan(scan_codes::kPageUp)},
    {"\x1b[6~", DecodedKey::scan(scan_codes::kPageDown)},
    {"\x1b[Z", DecodedKey::scan(scan_codes::kShiftTab)},
    // F1-F12: SS3 and CSI forms, and the Linux console's ESC [ [ A-E.
    {"\x1bOP", DecodedKey::scan(scan_codes::kF1)},
    {"\x1bOQ", DecodedKey::scan(scan_codes::kF1 + 1)},
    {"\x1bOR", DecodedKey::scan(scan_codes::kF1 + 2)},
    {"\x1bOS", DecodedKey::scan(scan_codes::kF1 + 3)},
    {"\x1b[11~", DecodedKey::scan(scan_codes::kF1)},
    {"\x1b[12~", DecodedKey::scan(scan_codes::kF1 + 1)},
    {"\x1b[13~", DecodedKey::scan(scan_codes::kF1 + 2)},
    {"\x1b[14~", DecodedKey::scan(scan_codes::kF1 + 3)},
    {"\x1b[15~", DecodedKey::scan(scan_codes::kF1 + 4)},
    {"\x1b[17~", DecodedKey::scan(scan_codes::kF1 + 5)},
    {"\x1b[18~", DecodedKey::scan(scan_codes::kF1 + 6)},
    {"\x1b[19~", DecodedKey::scan(scan_codes::kF1 + 7)},
    {"\x1b[20~", DecodedKey::scan(scan_codes::kF1 + 8)},
    {"\x1b[21~", DecodedKey::scan(scan_codes::kF10)},
    {"\x1b[23~", DecodedKey::scan(scan_codes::kF11)},
    {"\x1b[24~", DecodedKey::scan(scan_codes::kF12)},
    {"\x1b[[A", DecodedKey::scan(scan_codes::kF1)},
    {"\x1b[[B", DecodedKey::scan(scan_codes::kF1 + 1)},
    {"\x1b[[C", DecodedKey::scan(scan_codes::kF1 + 2)},
    {"\x1b[[D", DecodedKey::scan(scan_codes::kF1 + 3)},
    {"\x1b[[E", DecodedKey::scan(scan_codes::kF1 + 4)},
    // Keypad in application mode: Enter, digits and operators.
    {"\x1bOM", DecodedKey::ordinary(13)},
    {"\x1bOj", DecodedKey::ordinary('*')},
    {"\x1bOk", DecodedKey::ordinary('+')},
    {"\x1bOl", DecodedKey::ordinary(',')},
    {"\x1bOm", DecodedKey::ordinary('-')},
    {"\x1bOn", DecodedKey::ordinary('.')},
    {"\x1bOo", DecodedKey::ordinary('/')},
    {"\x1bOp", DecodedKey::ordinary('0')},
    {"\x1bOq", DecodedKey::ordinary('1')},
    {"\x1bOr", DecodedKey::ordinary('2')},
    {"\x1bOs", DecodedKey::ordinary('3')},
    {"\x1bOt", DecodedKey::ordinary('4')},
    {"\x1bOu", DecodedKey::ordinary('5')},
    {"\x1bOv", DecodedKey::ordinary('6')},
    {"\x1bOw", DecodedKey::ordinary('7')},
    {"\x1bOx", DecodedKey::ordinary('8')},
    {"\x1bOy", DecodedKey::ordinary('9')},
};

// Pairs a terminfo capability name with the key it means. The bytes are not known until an entry
// is loaded, so the table holds names, and a name the entry gives no string for adds no sequence.
struct KeyCapability {
  const char* name;
  DecodedKey key;
};

// The entry's definitions of the keys the screens use.
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", DecodedKey::scan(scan_codes::kUp)},      {"kcud1", DecodedKey::scan(scan_codes::kDown)},
    {"kcub1", DecodedKey::scan(scan_codes::kLeft)},    {"kcuf1", DecodedKey::scan(scan_codes::kRight)},
    {"khome", DecodedKey::scan(scan_codes::kHome)},    {"kend", DecodedKey::scan(scan_codes::kEnd)},
    {"kpp", DecodedKey::scan(scan_codes::kPageUp)},    {"knp", DecodedKey::scan(scan_codes::kPageDown)},
    {"kich1", DecodedKey::scan(scan_codes::kInsert)},  {"kdch1", DecodedKey::scan(scan_codes::kDelete)},
    {"kcbt", DecodedKey::scan(scan_codes::kShiftTab)}, {"kent", DecodedKey::ordinary(13)},
    {"kf1", DecodedKey::scan(scan_codes::kF1)},        {"kf2", DecodedKey::scan(scan_codes::kF1 + 1)},
    {"kf3", DecodedKey::scan(scan_codes::kF1 + 2)},    {"kf4", DecodedKey::scan(scan_codes::kF1 + 3)},
    {"kf5", DecodedKey::scan(scan_codes::kF1 + 4)},    {"kf6", DecodedKey::scan(scan_codes::kF1 + 5)},
    {"kf7", DecodedKey::scan(scan_codes::kF1 + 6)},    {"kf8", DecodedKey::scan(scan_codes::kF1 + 7)},
    {"kf9", DecodedKey::scan(scan_codes::kF1 + 8)},    {"kf10", DecodedKey::scan(scan_codes::kF10)},
    {"kf11", DecodedKey::scan(scan_codes::kF11)},      {"kf12", DecodedKey::scan(scan_codes::kF12)},
};

// ASCII stand-ins for the line-drawing letters an entry's acsc does not
// map, as terminals without the set are used to showing them.
constexpr std::pair<char, char> kLineDrawingStandIns[] = {
    {'l', '+'}, {'m', '+'}, {'k', '+'}, {'j', '+'}, {'u', '+'}, {'t', '+'}, {'v', '+'}, {'w', '+'},
    {'q', '-'}, {'x', '|'}, {'n', '+'}, {'o', '~'}, {'s', '_'}, {'`', '+'}, {'a', ':'}, {'f', '\''},
    {'g', '#'}, {'~', 'o'}, {',', '<'}, {'+', '>'}, {'.', 'v'}, {'-', '^'}, {'h', '#'}, {'i', '#'},
    {'0', '#'}, {'p', '-'}, {'r', '-'}, {'y', '<'}, {'z', '>'}, {'{', '*'}, {'|', '!'}, {'}', 'f'},
};

// A capability of one parameter with its results remembered: a frame asks
// for the same few colours and places again and again.
std::function<std::string(int)> one_parameter(const std::string& capability) {
  // An absent capability gives an empty function, not one that returns an empty string. Test the
  // result before calling it: calling an empty std::function throws.
  if (capability.empty()) return {};
  // The map sits behind a shared_ptr because the lambda's call operator is const and std::function
  // may be copied; copies then share one cache. Nothing is evicted, so it grows by one string for
  // each distinct value asked for.
  auto cache = std::make_shared<std::map<int, std::string>>();
  return [capability, cache](int value) -> std::string {
    auto [at, added] = cache->try_emplace(value);
    // The string is expanded the first time a value is seen; later calls find the stored one, and
    // an empty result is remembered too.
    if (added) at->second = terminfo::expand(capability, value);
    return at->second;
  };
}

// The same for a capability of two parameters, each below 65536 (a place).
std::function<std::string(int, int)> two_parameters(const std::string& capability) {
  if (capability.empty()) return {};
  auto cache = std::make_shared<std::map<long, std::string>>();
  return [capability, cache](int first, int second) -> std::string {
    // Packs both parameters into one map key, the first above the low 16 bits. Row 23, column 79
    // gives 23 * 65536 + 79 = 1507407. The mask keeps the second from spilling into the first's
    // bits; a second parameter of 65536 or more would share a key with a smaller one and get its
    // string.
    auto [at, added] = cache->try_emplace(static_cast<long>(first) << 16 | (second & 0xFFFF));
    if (added) at->second = terminfo::expand(capability, first, second);
    return at->second;
  };
}

// The line-drawing letters as the entry's acsc pairs them with its own
// characters (sent in the alternate set), the rest by their stand-ins.
std::array<LineDrawingGlyph, 128> line_drawing_of(std::string_view acsc, bool has_alternate_set) {
  std::array<LineDrawingGlyph, 128> glyphs{};
  for (const auto& [letter, stand_in] : kLineDrawingStandIns)
    glyphs[static_cast<unsigned char>(letter)] = {stand_in, false};
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto letter = static_cast<unsigned char>(acsc[i]);
    const auto shown = static_cast<unsigned char>(acsc[i + 1]);
    if (letter < 128 && shown > ' ' && shown < 127) glyphs[letter] = {static_cast<char>(shown), has_alternate_set};
  }
  return glyphs;
}

// Reads whichever entry terminfo holds at the moment, so it must run after a successful
// terminfo::load.
TerminalCodes codes_of_loaded_entry() {
  TerminalCodes codes;
  codes.reset = terminfo::text("sgr0");
  codes.default_colours = terminfo::text("op");
  codes.bold = terminfo::text("bold");
  codes.reverse = terminfo::text("rev");
  codes.alternate_on = terminfo::text("smacs");
  codes.alternate_off = terminfo::text("rmacs");
  codes.move = two_parameters(terminfo::text("cup"));
  codes.move_in_row = one_parameter(terminfo::text("hpa"));
  codes.foreground = one_parameter(terminfo::text("setaf"));
  codes.background = one_parameter(terminfo::text("setab"));
  // Depends on alternate_on having been read above: without smacs there is no alternate set to
  // switch to, and the glyphs are marked as not needing it.
  codes.line_drawing = line_drawing_of(terminfo::text("acsc"), !codes.alternate_on.empty());
  codes.erase_line = terminfo::text("el");
  codes.erase_below = terminfo::text("ed");
  codes.clear_all = terminfo::text("clear");
  codes.erase_characters = one_parameter(terminfo::text("ech"));
  codes.erases_in_background = terminfo::flag("bce");
  codes.wraps = terminfo::flag("am");
  // Writing the bottom right cell would scroll a terminal that wraps at once. It is harmless where
  // there is no automatic margin (am), or where the wrap waits for the next character (xenl).
  codes.last_cell_writable = !codes.wraps || terminfo::flag("xenl");
  codes.enter_screen = terminfo::text("smcup");
  codes.leave_screen = terminfo::text("rmcup");
  codes.hide_cursor = terminfo::text("civis");
  codes.show_cursor = terminfo::text("cnorm");
  codes.line_drawing_ready = terminfo::text("enacs");
  return codes;
}

}  // namespace

// The first three variables and the title setting stay optional, so unset can be told from empty.
// The sound variables fold both into an empty string.
TerminalEnvironment TerminalEnvironment::from_process(int tty_fd) {
  TerminalEnvironment environment;
  environment.term = variable("TERM");
  environment.no_color = variable("NO_COLOR");
  environment.escdelay = variable("ESCDELAY");
  environment.sound_choice = variable("VARNETHIL_SOUND").value_or("");
  environment.title_setting = variable("VARNETHIL_TITLE");
  environment.pulse_server = variable("PULSE_SERVER").value_or("");
  environment.xdg_runtime_dir = variable("XDG_RUNTIME_DIR").value_or("");
  environment.ssh_connection = variable("SSH_CONNECTION").value_or("");
  environment.ssh_tty = variable("SSH_TTY").value_or("");
  // nl_langinfo answers for the locale in force, so setlocale must have run before, as
  // TerminalBackend::open does. In the startup "C" locale a UTF-8 user would be taken for one
  // without it.
  environment.utf8_locale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  environment.on_virtual_console = is_virtual_console(tty_fd);
  return environment;
}

// Leaves flash_reverses_video alone, since that depends on the terminfo entry and not on the
// environment; read_terminal_capabilities sets it afterwards.
SoundEnvironment sound_environment_of(const TerminalEnvironment& environment) {
  SoundEnvironment sound;
  // Judged by the name in TERM, while on_virtual_console comes from the descriptor, so the two can
  // differ, as with TERM=linux in a remote session. An unset TERM counts as no console.
  sound.console = environment.term && names_console(*environment.term);
  sound.pulse_server = environment.pulse_server;
  sound.xdg_runtime_dir = environment.xdg_runtime_dir;
  sound.ssh_connection = environment.ssh_connection;
  sound.ssh_tty = environment.ssh_tty;
  sound.sound_choice = environment.sound_choice;
  sound.on_virtual_console = environment.on_virtual_console;
  return sound;
}

// The span views a static table and stays valid for the whole run.
std::span<const KeySequence> common_key_sequences() { return kCommonKeySequences; }

// On failure gives false with the reason in problem and leaves capabilities untouched, because the
// result is built in a local value and moved out as the last step.
bool read_terminal_capabilities(const TerminalEnvironment& environment, int fd, TerminalCapabilities& capabilities,
                                std::string& problem) {
  if (!environment.term || environment.term->empty()) {
    problem = "TERM is not set";
    return false;
  }
  const std::string& term = *environment.term;
  if (!terminfo::load(term.c_str(), fd)) {
    problem = "terminal type " + shown_argument(term) + " is not known";
    return false;
  }
  // Checked before anything is built, so codes.move is never an empty function in a result that is
  // handed out.
  if (terminfo::text("cup").empty()) {
    problem = "terminal type " + shown_argument(term) + " cannot place the cursor";
    return false;
  }
  TerminalCapabilities value;
  value.term = term;
  value.console = names_console(term);
  value.unicode = environment.utf8_locale;
  value.codes = codes_of_loaded_entry();
  // A missing or non-positive size leaves the member at its default instead of storing a useless
  // number.
  if (terminfo::number("lines") > 0) value.entry_rows = terminfo::number("lines");
  if (terminfo::number("cols") > 0) value.entry_columns = terminfo::number("cols");
  // Colours only where the entry sets them by the ANSI numbers, and the user
  // did not ask for none (any non-empty NO_COLOR).
  const bool no_color = environment.no_color && !environment.no_color->empty();
  // Tests whether both functions are set, that is, whether the entry has setaf and setab. With
  // just one of them the depth is worked out from 0 colours, whatever the entry's colors says.
  const bool ansi_colours = value.codes.foreground && value.codes.background;
  value.depth = colour_depth_for(ansi_colours ? terminfo::number("colors") : 0, no_color);
  value.palette = value.console ? AnsiPalette::kVga : AnsiPalette::kXterm;
  // Common sequences go in first and the entry's own after them. KeyDecoder::define replaces an
  // earlier definition of the same bytes, so defined in this order the entry wins. Strings that
  // are a single byte, such as a kdch1 of 127, may be listed here too, but define ignores them.
  for (const KeySequence& common : kCommonKeySequences) value.keys.emplace_back(common.sequence, common.key);
  for (const KeyCapability& key : kKeyCapabilities) {
    std::string sequence = terminfo::text(key.name);
    if (!sequence.empty()) value.keys.emplace_back(std::move(sequence), key.key);
  }
  // Unset or empty gives the default of 50 ms, and so do "12x" and "-5"; "20000" is cut to 10000,
  // and "0" is kept as 0.
  value.escape_delay_ms = escape_delay_from(environment.escdelay ? environment.escdelay->c_str() : nullptr);
  value.paste_on = terminfo::text("BE");
  value.paste_off = terminfo::text("BD");
  // Both strings or neither: with paste_on alone, bracketed paste could be turned on but not off
  // again, and the shell would be left with it.
  if (value.paste_on.empty() || value.paste_off.empty()) value.paste_on.clear(), value.paste_off.clear();
  value.flash = terminfo::text("flash");
  value.sound = sound_environment_of(environment);
  // Must follow the line above, which replaces the whole sound member and would wipe this flag.
  value.sound.flash_reverses_video = flash_reverses_video(value.flash);
  value.title_stack =
      title_stack_for(term, value.codes.enter_screen, value.codes.leave_screen, environment.title_setting);
  capabilities = std::move(value);
  return true;
}

}  // namespace varnethil
