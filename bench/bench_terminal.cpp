// Measures the program in a pseudo-terminal the way a user meets it, and a
// bare ncurses menu the same way for reference. Prints figures only.
//
//   bench_terminal [--keys N] [--quiet MS] [--show] [--program PATH] [--reference PATH] [--term TERM]
//
// See bench/README.md for what each figure means and how it is taken.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "minimal_diff.h"
#include "process_stats.h"
#include "pty_session.h"
#include "tools/party_generator.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

// Every session and every replay takes its size from here. minimal_diff indexes the cells of one
// snapshot by the columns of the other, so the two must come from screens of equal size.
constexpr int kRows = 25, kColumns = 80;
constexpr double kLoadTonesMs = 500;  // alert (200 ms) and done (300 ms) around reading party.sav
// An odd number, so that the median over the rounds is one of the values really measured, the
// third of five, and a single disturbed round cannot shift it far.
constexpr int kToneRounds = 5;
constexpr double kToneWindowMs = 500;  // holds the 200 ms tone with room to spare
// Typed ahead in the menu, all of it discarded: ordinary keys, which the menu
// ignores, one byte each, so that every key costs what a key costs to drop.
constexpr std::size_t kFloodBytes = 1 << 20;
// The step in which the flood's end is looked for: CPU time is compared across windows of this
// length.
constexpr double kIdleCheckMs = 100;

// The two paths default to macros that the build must define. main keeps keys at 1 or more and
// quiet_ms at 1 ms or more.
struct Options {
  int keys = 200;
  double quiet_ms = 20;
  bool show = false;
  std::string program = VARNETHIL_PATH;
  std::string reference = BARE_MENU_PATH;
  std::string term = "xterm-256color";
};

// Two members steer the run. A load_tones_ms above 0 lengthens the start-up limit and makes
// print_results add the targets; menu_sounds_tone turns on the tone and flood measurements and the
// exit through End and Enter, in which case quit_keys is not read.
struct Subject {
  std::string name;
  std::vector<std::string> argv;  // the program's path first
  std::string marker;             // text on the screen once the first frame is complete
  double load_tones_ms;
  bool menu_sounds_tone;  // the program itself: PgDn in the menu sounds the 200 ms alert tone
  std::string quit_keys;  // how the others are left
};

// What measure hands to print_results. The defaults stand for "not measured": NAN for times, -1
// for memory and exit status. When failure is not empty, the other members hold nothing to print.
struct Results {
  std::string failure;
  std::size_t first_frame_bytes = 0;
  int first_frame_erases = 0;           // erases of the whole screen in it
  std::size_t first_frame_minimal = 0;  // its minimal diff from the blank terminal
  std::string first_frame;
  double first_frame_ms = 0;
  // These two grow together, one entry each per settled Down, so their means cover the same moves.
  std::vector<double> down_bytes, down_minimal;
  int down_unsettled = 0, down_not_reproduced = 0;
  std::string sample_down, sample_minimal;
  std::vector<double> latencies;
  int latency_unsettled = 0;
  double tone_cpu_ms = NAN, idle_cpu_ms = NAN, tone_hold_ms = NAN;
  std::size_t tone_bytes = 0;
  int tone_bells = 0;
  long hwm_kib = -1, rss_kib = -1;
  std::vector<MappingRss> rss_by_mapping;
  double flood_cpu_ms = NAN, flood_ms = NAN;
  long flood_hwm_kib = -1;
  bool flood_kept_screen = false;
  int exit_status = -1;
  std::size_t exit_bytes = 0;
  long maxrss_kib = -1;
  double total_cpu_ms = NAN;
};

// Takes its argument by value because it sorts it. An even count gives the mean of the middle two,
// so 4, 1, 3, 2 gives 2.5; an empty list gives NAN, which printf shows as such.
double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Nearest rank, so the result is a value that was measured and not one interpolated. For ten
// values and p = 95 the rank is ceil(9.5) = 10 and the largest is returned. The clamp keeps rank
// 0, which p = 0 would give, from indexing before the first value.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t rank = static_cast<std::size_t>(std::ceil(p / 100 * static_cast<double>(v.size())));
  return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

double mean(const std::vector<double>& v) {
  if (v.empty()) return NAN;
  double sum = 0;
  for (double x : v) sum += x;
  return sum / static_cast<double>(v.size());
}

// Makes a byte string readable for --show: ESC becomes \e and other control bytes take caret form,
// so a carriage return, 13, becomes 13 + 64 = 'M', printed ^M.
std::string printable(const std::string& bytes) {
  std::string out;
  // The char must be unsigned: where plain char is signed, the bytes of UTF-8 box characters would
  // be negative, count as below 0x20 and be taken for control bytes.
  for (unsigned char c : bytes) {
    if (c == 0x1B)
      out += "\\e";
    else if (c < 0x20)
      out += "^" + std::string(1, static_cast<char>(c + '@'));
    else
      out += static_cast<char>(c);
  }
  return out;
}

// How often bytes fed to the terminal, from `from` on, erase the whole
// screen: each ed (or the CSI 2 J that clear ends with) found where the
// cursor then stood at the top left.
int whole_screen_erases(const std::string& history, std::size_t from, const EscapeStrings& strings) {
  int count = 0;
  for (const std::string& erase : {strings.erase_display(), std::string("\x1b[2J")}) {
    // An entry without ed gives an empty string, which find would match at every position, with a
    // replay for each.
    if (erase.empty()) continue;
    for (std::size_t at = history.find(erase, from); at != std::string::npos; at = history.find(erase, at + 1)) {
      // The bytes before the match are replayed into a new terminal to learn where the cursor
      // stood; the bytes alone do not tell.
      const Snapshot s = TerminalScreen::replay(kRows, kColumns, history, at, "");
      // CSI 2 J clears everything wherever the cursor is, while ed clears from the cursor to the
      // end and so takes the whole screen only from row 0, column 0.
      if (erase != strings.erase_display() || (s.cursor_row == 0 && s.cursor_column == 0)) ++count;
    }
  }
  return count;
}

double cpu_ms(pid_t pid) { return static_cast<double>(cpu_ns(pid)) / 1e6; }

// Runs one subject from start to exit in a single session, so the order of the phases matters: the
// first frame, a round of Downs, the latencies, the tone, the memory figures, the flood and the
// exit. Each phase leaves the menu on the screen for the next one. A subject whose first frame
// does not settle returns early with only failure set.
Results measure(const Subject& subject, const Options& options, const std::string& directory,
                const EscapeStrings& strings) {
  Results r;
  PtySession session(subject.argv, directory, kRows, kColumns, options.term);
  const double quiet = options.quiet_ms;

  // Start-up: every byte until the complete first frame has settled.
  const Settle first = session.settle(session.started(), quiet, 10000 + subject.load_tones_ms,
                                      [&](const TerminalScreen& screen) { return screen.contains(subject.marker); });
  if (!first.settled) {
    // Gives a program that is just ending the time to be seen as exited, so that the message can
    // tell a crash or refusal from a slow start. Both messages are worded to follow "the program"
    // in print_results.
    session.wait_exit(500);
    r.failure = session.exited() ? "ended with status " + std::to_string(session.exit_status()) +
                                       " before its first frame (" + std::to_string(first.bytes) + " bytes)"
                                 : "showed no complete first frame within 10 s";
    return r;
  }
  r.first_frame_bytes = first.bytes;
  r.first_frame = first.output;
  r.first_frame_erases = whole_screen_erases(session.screen().history(), 0, strings);
  // No history and no bytes: the terminal as it is before the program writes. Its history length
  // is 0, so the check in minimal_diff replays the diff from an empty screen too.
  const Snapshot blank = TerminalScreen::replay(kRows, kColumns, "", 0, "");
  r.first_frame_minimal = minimal_diff(blank, session.snapshot(), session.screen().history(), strings).bytes.size();
  // The time of the last byte, not of the return from settle, which comes later by the quiet
  // window.
  r.first_frame_ms = first.last_byte_ms;

  // One full round of the highlight: bytes sent against the fewest needed.
  for (int i = 0; i < 8; ++i) {
    // Must be taken before the key is sent; it is the starting screen of the minimal diff. Eight
    // Downs in a menu of eight entries include the wrap from last to first and bring the highlight
    // back to where it began.
    const Snapshot before = session.snapshot();
    // The key's bytes come from the emulated terminal and not from a fixed string, since libvterm
    // encodes cursor keys according to the mode the program has switched on.
    const auto at = session.send(session.screen().key(VTERM_KEY_DOWN));
    const Settle s = session.settle(at, quiet, 1000);
    if (!s.settled) {
      ++r.down_unsettled;
      // An unsettled move is counted but enters neither list, so it cannot distort the ratio of
      // sent to minimal bytes.
      continue;
    }
    const Diff diff = minimal_diff(before, session.snapshot(), session.screen().history(), strings);
    // A diff that does not replay to the same screen is still averaged in; the count lets
    // print_results warn that the minimum is then in doubt.
    if (!diff.reproduces) ++r.down_not_reproduced;
    r.down_bytes.push_back(static_cast<double>(s.bytes));
    r.down_minimal.push_back(static_cast<double>(diff.bytes.size()));
    if (i == 0) r.sample_minimal = diff.bytes, r.sample_down = s.output;
  }

  // Key to settled, alternating Down and Up.
  for (int i = 0; i < options.keys; ++i) {
    // The highlight swings between two neighbouring entries, so every key causes a redraw and the
    // samples stay comparable. With an odd number of keys it ends one entry further down, which
    // later phases do not depend on.
    const auto at = session.send(session.screen().key(i % 2 == 0 ? VTERM_KEY_DOWN : VTERM_KEY_UP));
    const Settle s = session.settle(at, quiet, 1000);
    if (s.settled)
      r.latencies.push_back(s.last_byte_ms);
    else
      ++r.latency_unsettled;
  }

  if (subject.menu_sounds_tone) {
    std::vector<double> idle, tone;
    // The count is cumulative and may already hold bells from start-up, so only the difference is
    // used.
    const int bells_before = session.screen().bells();
    for (int i = 0; i < kToneRounds; ++i) {
      double c0 = cpu_ms(session.pid());
      // The idle window is as long as the tone window and comes right before it, so that
      // subtracting one from the other leaves the cost of the tone itself.
      session.pump_for(kToneWindowMs);
      idle.push_back(cpu_ms(session.pid()) - c0);
      c0 = cpu_ms(session.pid());
      session.send(session.screen().key(VTERM_KEY_PAGEDOWN));
      r.tone_bytes += session.pump_for(kToneWindowMs);
      tone.push_back(cpu_ms(session.pid()) - c0);
    }
    r.idle_cpu_ms = median(idle);
    // Needs idle_cpu_ms set on the line before. With medians of 0.3 ms idle and 2.3 ms with the
    // tone, 2.0 ms is reported.
    r.tone_cpu_ms = median(tone) - r.idle_cpu_ms;
    // The sum over all rounds becomes a figure per tone here, and the bells likewise below. Both
    // are integer divisions: five bells in five rounds give 1, four give 0.
    r.tone_bytes /= kToneRounds;
    r.tone_bells = (session.screen().bells() - bells_before) / kToneRounds;

    // How long the tone holds the menu: a Down typed 20 ms into it is drawn
    // only once the tone has ended.
    const auto tone_at = session.send(session.screen().key(VTERM_KEY_PAGEDOWN));
    session.pump_for(20);
    const auto down_at = session.send(session.screen().key(VTERM_KEY_DOWN));
    const Settle s = session.settle(down_at, quiet, 2000);
    // settle counts from the Down, so the time between the two keys is added back: a Down sent 20
    // ms in whose last byte comes 181 ms later gives 201 ms.
    if (s.settled) r.tone_hold_ms = ms_between(tone_at, down_at) + s.last_byte_ms;
    // Lets any late output drain, for at most two quiet windows, so that it is not charged to what
    // follows.
    session.settle(Clock::now(), quiet, quiet * 2);
  }

  // Read before the flood and while the process is alive. VmHWM is a peak and does not come down
  // by itself, so reading it after the flood would hide what the menu alone needs; the flood has
  // its own figure.
  r.hwm_kib = status_kib(session.pid(), "VmHWM");
  r.rss_kib = status_kib(session.pid(), "VmRSS");
  r.rss_by_mapping = rss_by_mapping(session.pid());

  if (subject.menu_sounds_tone) {
    // A megabyte of keys typed ahead: the menu reads one and drops the rest.
    const Snapshot before = session.snapshot();
    const double c0 = cpu_ms(session.pid());
    const auto at = Clock::now();
    // A megabyte is far more than a terminal's input queue holds, so the write can finish only as
    // the program reads. That makes flood_ms a measure of how fast the program takes the keys in.
    session.send_reading(std::string(kFloodBytes, 'x'));
    r.flood_ms = ms_between(at, Clock::now());
    // Until the program is idle again: what it read may still be waiting
    // inside it, as well as the last of it in the terminal's queue.
    for (double last = cpu_ms(session.pid()), waited = 0; waited < 20000; waited += kIdleCheckMs) {
      session.pump_for(kIdleCheckMs);
      const double now = cpu_ms(session.pid());
      if (now - last < 0.5) break;
      last = now;
    }
    r.flood_cpu_ms = cpu_ms(session.pid()) - c0;
    r.flood_hwm_kib = status_kib(session.pid(), "VmHWM");
    // Compared with the snapshot from before the flood: ignored keys must leave no trace on the
    // screen.
    r.flood_kept_screen = session.snapshot().looks_like(before);
  }

  // Leave the way a user does.
  if (subject.menu_sounds_tone) {
    const auto at = session.send(session.screen().key(VTERM_KEY_END));  // End: "Quit & Save"
    // End redraws the highlight. Waiting for that keeps its bytes out of exit_bytes, which counts
    // from the Enter on.
    session.settle(at, quiet, 1000);
    const std::size_t before = session.total_bytes();
    session.send("\r");
    session.wait_exit(3000);
    r.exit_bytes = session.total_bytes() - before;
  } else {
    const std::size_t before = session.total_bytes();
    session.send(subject.quit_keys);
    session.wait_exit(3000);
    r.exit_bytes = session.total_bytes() - before;
  }
  // Resource usage is known only once the process has ended. If it has not, exit_status stays -1
  // and print_results says so in place of the figures.
  if (session.exited()) {
    r.exit_status = session.exit_status();
    // On Linux ru_maxrss is in KiB, which print_results divides by 1024 for MiB.
    r.maxrss_kib = session.usage().ru_maxrss;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    // User and system time together, over the whole run and not just the menu: 0.25 s and 0.05 s
    // give 300 ms.
    r.total_cpu_ms = (seconds(session.usage().ru_utime) + seconds(session.usage().ru_stime)) * 1000;
  }
  return r;
}

// One key on the way through the screens: its bytes, and the text on the
// screen once it has been handled.
struct WalkKey {
  const char* name;
  VTermKey key;  // VTERM_KEY_NONE: `text` is typed
  const char* text;
  // A null pointer asks for no particular text; the key then counts as handled once its output has
  // settled.
  const char* shown;
};

// A screen reached from the menu: Downs to its entry, then the keys, the
// first of which opens it and the last goes back.
struct WalkScreen {
  const char* name;
  // Counted from the first entry for each screen, 2 for the third entry, so the table relies on
  // the highlight being back at the top whenever a screen has been left.
  int downs;
  std::vector<WalkKey> keys;
};

const WalkKey kOpen{"open", VTERM_KEY_ENTER, nullptr, nullptr};
const WalkKey kDigit{"digit typed", VTERM_KEY_NONE, "7", nullptr};
const WalkKey kNextField{"Enter: store, next field", VTERM_KEY_ENTER, nullptr, nullptr};
// Waiting for the menu's own text makes sure that the menu is back before the next screen's Downs
// are typed.
const WalkKey kBack{"Esc: back to the menu", VTERM_KEY_ESCAPE, nullptr, "Hit ENTER to select"};

WalkKey opens(const char* shown) { return WalkKey{"open from the menu", VTERM_KEY_ENTER, nullptr, shown}; }

// Every screen and the save question, in menu order; the save question
// comes last, once edits have been made, so it is asked.
const std::vector<WalkScreen> kWalk = {
    {"player selection",
     0,
     {opens("Select player to edit:"),
      {"digit typed", VTERM_KEY_NONE, "1", "Select player to edit:1"},
      {"Enter: open the player", VTERM_KEY_ENTER, nullptr, "Enter player name"},
      {"Enter: store, next field", VTERM_KEY_ENTER, nullptr, "Enter player Hit Points"},
      kDigit,
      {"Enter: store, next field", VTERM_KEY_ENTER, nullptr, "Enter player MAX Hit Points"},
      kBack}},
    {"armour", 1, {opens("Mystic Robe"), kDigit, kNextField, kBack}},
    {"weapons", 2, {opens("Mystic Sword"), kDigit, kNextField, kBack}},
    {"spells", 3, {opens("Z-down"), kDigit, kNextField, kBack}},
    {"reagents", 4, {opens("Mandrake"), kDigit, kNextField, kBack}},
    {"quest",
     5,
     {opens("Virtues: 0=Avatar"),
      {"digit typed", VTERM_KEY_NONE, "3", nullptr},
      {"Enter: store, grid redrawn", VTERM_KEY_ENTER, nullptr, nullptr},
      kBack}},
    {"supplies", 6, {opens("Food (0-4294967295)"), kDigit, kNextField, kBack}},
    {"save question", 7, {opens("Do you wish to save them?"), kBack}},
};

// One measured key of the walk. When settled is false, minimal stays 0 and reproduces stays false,
// and print_walk prints neither.
struct Transition {
  std::string screen, key;
  std::size_t sent = 0, minimal = 0;
  bool settled = false, reproduces = false;
  std::string sent_bytes, minimal_bytes;
};

// Walks every screen in a fresh run of the program, each key measured
// against its minimal diff.
std::vector<Transition> walk_screens(const std::string& path, const Options& options, const std::string& directory,
                                     const EscapeStrings& strings, std::string& failure) {
  std::vector<Transition> out;
  PtySession session({path}, directory, kRows, kColumns, options.term);
  const double quiet = options.quiet_ms;
  const auto shows = [](const char* text) {
    // The inner lambda captures the pointer by value because it outlives this call. It keeps only
    // the pointer, which is fine for the string literals passed here and held in kWalk.
    return [text](const TerminalScreen& screen) { return text == nullptr || screen.contains(text); };
  };
  if (!session.settle(session.started(), quiet, 10000 + kLoadTonesMs, shows("Hit ENTER to select")).settled) {
    failure = "showed no menu";
    return out;
  }
  for (const WalkScreen& screen : kWalk) {
    // These moves are not recorded, but each is settled so that its redraw is not counted against
    // the key that opens the screen.
    for (int i = 0; i < screen.downs; ++i)
      session.settle(session.send(session.screen().key(VTERM_KEY_DOWN)), quiet, 1000);
    for (const WalkKey& key : screen.keys) {
      // Taken anew before each key, so the minimum runs from the screen the user saw just before
      // it.
      const Snapshot before = session.snapshot();
      const std::string bytes = key.key == VTERM_KEY_NONE ? std::string(key.text) : session.screen().key(key.key);
      const Settle s = session.settle(session.send(bytes), quiet, 1000, shows(key.shown));
      Transition t;
      t.screen = screen.name;
      t.key = key.name;
      t.settled = s.settled;
      t.sent = s.bytes;
      t.sent_bytes = s.output;
      // Without a settled screen there is no end state to compare with, so no minimum is worked
      // out. The walk carries on with the next key all the same.
      if (s.settled) {
        const Diff diff = minimal_diff(before, session.snapshot(), session.screen().history(), strings);
        t.minimal = diff.bytes.size();
        t.reproduces = diff.reproduces;
        t.minimal_bytes = diff.bytes;
      }
      out.push_back(std::move(t));
    }
  }
  // The last key takes back the save question, so no quit is sent and the edits made on the way
  // are not saved by it.
  return out;
}

void print_walk(const std::vector<Transition>& walk, const std::string& failure, const Options& options) {
  std::printf("\nvarnethil, every screen from the menu (bytes sent; minimal diff with the erases)   target <= 1.1x\n");
  if (!failure.empty()) {
    std::printf("  not measured: the program %s\n", failure.c_str());
    return;
  }
  std::printf("  %-18s %-28s %7s %8s %7s\n", "screen", "key", "sent", "minimal", "ratio");
  for (const Transition& t : walk) {
    // Leaves the line open; the branch after it ends it with either the ratio or the notice.
    std::printf("  %-18s %-28s %7zu ", t.screen.c_str(), t.key.c_str(), t.sent);
    if (!t.settled)
      std::printf("%8s\n", "did not settle");
    else
      std::printf("%8zu %6.2fx%s\n", t.minimal, static_cast<double>(t.sent) / static_cast<double>(t.minimal),
                  t.reproduces ? "" : "  (minimal diff did not replay correctly)");
    if (options.show) {
      std::printf("      sent:    %s\n", printable(t.sent_bytes).c_str());
      std::printf("      minimal: %s\n", printable(t.minimal_bytes).c_str());
    }
  }
}

// The text size size(1) reports for a binary; -1 when it cannot tell.
long text_bytes(const std::string& path) {
  FILE* pipe = popen(("size '" + path + "' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return -1;
  char line[512];
  // Stays -1 unless two lines can be read. A missing size tool prints nothing to the pipe, and its
  // error message goes to /dev/null.
  long text = -1;
  // A header line, then "text data bss dec hex filename".
  if (std::fgets(line, sizeof line, pipe) && std::fgets(line, sizeof line, pipe)) text = std::strtol(line, nullptr, 10);
  pclose(pipe);
  // strtol gives 0 for a line without a leading number, so 0 is treated as unknown too.
  return text > 0 ? text : -1;
}

// Prints one subject's figures. The same layout serves all subjects, so that they can be read side
// by side; targets appear only where load_tones_ms is above 0. Figures that lack samples come out
// as NAN.
void print_results(const Subject& subject, const Results& r, const Options& options) {
  std::printf("\n%s  (%s)\n", subject.name.c_str(), subject.argv[0].c_str());
  if (!r.failure.empty()) {
    std::printf("  not measured: the program %s\n", r.failure.c_str());
    return;
  }
  std::printf(
      "  first frame                %6zu bytes (minimal diff from a blank terminal %zu), whole-screen erases: %d%s\n",
      r.first_frame_bytes, r.first_frame_minimal, r.first_frame_erases,
      subject.load_tones_ms > 0 ? "   target < 2048, under the bare menu's" : "");
  if (options.show) std::printf("    sent: %s\n", printable(r.first_frame).c_str());
  std::printf("  start to first frame       %9.2f ms", r.first_frame_ms);
  if (subject.load_tones_ms > 0)
    std::printf(", %.2f ms beyond the %.0f ms of load tones   target < 10 ms", r.first_frame_ms - subject.load_tones_ms,
                subject.load_tones_ms);
  std::printf("\n");
  // The ratio below is that of the two means, not the mean of the ratios, so long moves weigh
  // more: moves of 30 and 90 bytes against minima of 20 and 80 give 60 / 50 = 1.20x.
  const double sent = mean(r.down_bytes), minimal = mean(r.down_minimal);
  std::printf(
      "  per Down key (%zu moves)     %6.1f bytes (median %.1f, min %.0f, max %.0f); minimal diff %.1f bytes: %.2fx",
      r.down_bytes.size(), sent, median(r.down_bytes),
      r.down_bytes.empty() ? NAN : *std::min_element(r.down_bytes.begin(), r.down_bytes.end()),
      r.down_bytes.empty() ? NAN : *std::max_element(r.down_bytes.begin(), r.down_bytes.end()), minimal,
      sent / minimal);
  std::printf("%s\n", subject.load_tones_ms > 0 ? "   target <= 1.2x" : "");
  if (r.down_unsettled) std::printf("    %d Down keys brought no output\n", r.down_unsettled);
  if (r.down_not_reproduced) std::printf("    %d minimal diffs did not replay correctly\n", r.down_not_reproduced);
  if (options.show) {
    std::printf("    first Down sent:  %s\n", printable(r.sample_down).c_str());
    std::printf("    its minimal diff: %s\n", printable(r.sample_minimal).c_str());
  }
  std::printf("  key to settled (%zu keys)  median %.3f ms, p95 %.3f ms, max %.3f ms\n", r.latencies.size(),
              median(r.latencies), percentile(r.latencies, 95),
              r.latencies.empty() ? NAN : *std::max_element(r.latencies.begin(), r.latencies.end()));
  if (r.latency_unsettled) std::printf("    %d keys brought no output within 1 s\n", r.latency_unsettled);
  if (subject.menu_sounds_tone)
    std::printf(
        "  200 ms alert tone (PgDn)   %6.2f ms CPU beyond idle (idle %.2f ms per %.0f ms); holds the menu %.1f ms;"
        " %zu bytes, %d BEL   target < 5 ms CPU\n",
        r.tone_cpu_ms, r.idle_cpu_ms, kToneWindowMs, r.tone_hold_ms, r.tone_bytes, r.tone_bells);
  std::printf("  peak memory                %6.2f MiB VmHWM (VmRSS %.2f MiB)%s\n", r.hwm_kib / 1024.0,
              r.rss_kib / 1024.0, subject.load_tones_ms > 0 ? "          target < 4 MiB" : "");
  if (!r.rss_by_mapping.empty()) {
    std::printf("    resident by mapping (smaps):");
    for (const MappingRss& mapping : r.rss_by_mapping)
      std::printf(" %s %ld kB;", mapping.name.c_str(), mapping.rss_kib);
    std::printf("\n");
  }
  if (subject.menu_sounds_tone)
    std::printf(
        "  1 MiB typed ahead          %6.1f ms CPU to discard, written in %.1f ms; VmHWM after %.2f MiB; screen %s"
        "   target <= 100 ms CPU\n",
        r.flood_cpu_ms, r.flood_ms, r.flood_hwm_kib / 1024.0, r.flood_kept_screen ? "unchanged" : "CHANGED");
  // Reads the binary and not the process, so argv[0] has to be a path that still exists; the line
  // is left out when no size is found.
  if (const long text = text_bytes(subject.argv[0]); text >= 0)
    std::printf("  binary                     %ld bytes of text (size(1))\n", text);
  if (r.exit_status >= 0)
    std::printf("  exit                       status %d, %zu bytes; whole run %.1f ms CPU, ru_maxrss %.2f MiB\n",
                r.exit_status, r.exit_bytes, r.total_cpu_ms, r.maxrss_kib / 1024.0);
  else
    std::printf("  exit                       did not end on its quit keys; stopped\n");
}

}  // namespace

// Reads the options, makes a temporary directory with a party.sav in it, then measures the
// program, the bare menu and whichever peers are installed, one after another so that they do not
// compete for the CPU. The walk through the screens and the direct comparison come last. Returns 2
// for a wrong command line and 1 when the directory or the save file cannot be made.
int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that takes a value but stands last matches none of its branches and ends in the
    // usage message, so ++i does not run past argv.
    const bool has_value = i + 1 < argc;
    if (a == "--keys" && has_value)
      options.keys = std::max(1, std::atoi(argv[++i]));
    else if (a == "--quiet" && has_value)
      options.quiet_ms = std::max(1.0, std::atof(argv[++i]));
    else if (a == "--show")
      options.show = true;
    else if (a == "--program" && has_value)
      options.program = argv[++i];
    else if (a == "--reference" && has_value)
      options.reference = argv[++i];
    else if (a == "--term" && has_value)
      options.term = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: %s [--keys N] [--quiet MS] [--show] [--program PATH] [--reference PATH] [--term TERM]\n",
                   argv[0]);
      return 2;
    }
  }

  std::string directory = (fs::temp_directory_path() / "bench_terminal.XXXXXX").string();
  // mkdtemp overwrites the six X's in place, hence the writable data() of a string that then holds
  // the real name.
  if (!mkdtemp(directory.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  // Must come before the first session, since the program reads the file at start-up.
  if (!varnethil::write_party_file(directory + "/party.sav", varnethil::PartyOptions{})) {
    std::fprintf(stderr, "cannot write party.sav\n");
    return 1;
  }

  // Built from the same TERM that the measured programs are given, so that the minimal diffs use
  // the sequences those programs have at their disposal.
  const EscapeStrings strings(options.term.c_str());
  std::printf("Terminal benchmark: %dx%d pseudo-terminal, TERM=%s, quiet window %.0f ms, %d keys for timing\n",
              kColumns, kRows, options.term.c_str(), options.quiet_ms, options.keys);

  // Made absolute because the subjects are given the temporary directory to run in, from which a
  // relative path would not lead to the binary.
  const Subject program{
      "varnethil", {fs::absolute(options.program).string()}, "Hit ENTER to select", kLoadTonesMs, true, ""};
  const Subject reference{"bare ncurses menu (bench/bare_menu.cpp)",
                          {fs::absolute(options.reference).string()},
                          "Last Entry",
                          0,
                          false,
                          "q"};
  const Results program_results = measure(program, options, directory, strings);
  print_results(program, program_results, options);
  const Results reference_results = measure(reference, options, directory, strings);
  print_results(reference, reference_results, options);
  // Peers with the same task, measured the same way: an eight-entry menu,
  // left with Esc.
  for (const char* peer : {"dialog", "whiptail"}) {
    std::vector<std::string> argv{std::string("/usr/bin/") + peer, "--menu", "Choose", "20", "60", "8"};
    for (const char* entry : {"First Entry", "Second Entry", "Third Entry", "Fourth Entry", "Fifth Entry",
                              "Sixth Entry", "Seventh Entry", "Last Entry"}) {
      // The number is the entry's tag, worked out from the size before this push. Six arguments
      // stand ahead of the entries, so the first gets 6 / 2 - 2 = 1, and as each entry adds two,
      // the eighth gets 20 / 2 - 2 = 8.
      argv.push_back(std::to_string(argv.size() / 2 - 2));
      argv.push_back(entry);
    }
    if (!fs::exists(argv[0])) {
      std::printf("\n%s: not installed (scripts/packages.txt, benchmark group)\n", peer);
      continue;
    }
    // No load tones and no tone in the menu, so the peers skip the tone and flood phases and are
    // printed without targets.
    const Subject subject{peer, argv, "Last Entry", 0, false, "\x1b"};
    print_results(subject, measure(subject, options, directory, strings), options);
  }
  std::string walk_failure;
  // A separate session, after the timed ones, so its edits cannot affect their figures.
  const std::vector<Transition> walk = walk_screens(program.argv[0], options, directory, strings, walk_failure);
  print_walk(walk, walk_failure, options);

  // With either run failed, its byte counts and times would still be the initial 0 and the
  // differences would mean nothing.
  if (program_results.failure.empty() && reference_results.failure.empty()) {
    std::printf(
        "\nkey to settled, varnethil minus bare ncurses: median %+.3f ms, p95 %+.3f ms   target within 0.1 ms\n",
        median(program_results.latencies) - median(reference_results.latencies),
        percentile(program_results.latencies, 95) - percentile(reference_results.latencies, 95));
    // Both sizes are unsigned; cast first, 1500 against 2000 gives -500 and does not wrap to a
    // huge number.
    std::printf("first frame, varnethil minus bare ncurses: %+lld bytes   target below 0\n",
                static_cast<long long>(program_results.first_frame_bytes) -
                    static_cast<long long>(reference_results.first_frame_bytes));
    // Takes the fixed length of the tones off first: 512 ms against a bare start of 5 ms gives 512
    // - 500 - 5 = +7.00 ms.
    std::printf("start to first frame beyond the tones, minus bare ncurses start: %+.2f ms\n",
                program_results.first_frame_ms - kLoadTonesMs - reference_results.first_frame_ms);
  }
  fs::remove_all(directory);
  return 0;
}
