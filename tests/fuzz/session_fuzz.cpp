// Whole sessions: the program from start-up to Quit & Save over a scripted
// backend. The input's first 502 bytes are party.sav (a shorter input gives
// a shorter file, asked about first and edited zero-padded after "Y"); the
// rest are key bytes. When the keys run out the user chooses Quit & Save and
// answers Y.
//
// Checked on every run:
// - the program keeps reading keys: it never works on without asking for
//   one, and once the keys are gone, quitting takes only the few it needs;
// - every presented frame holds glyphs and colours a text screen can show,
//   with the cursor on the screen;
// - the saved file is 502 bytes; each byte no editor names is the file's
//   byte, and each named field keeps its value or holds one its editor
//   accepts. The fields, their places and their ranges come from the field
//   table, so a screen that writes past its field is caught.
//
// Key bytes: 0 and a scan code are an extended key; 0, 0xFE, a length and
// that many bytes are a paste. 0xE0 makes the key after it arrive together
// with the one before it (typed ahead); 0xE0 0xE0 is the key 0xE0 itself.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/program_end.h"
#include "fields/field_table.h"
#include "menu/main_menu.h"
#include "menu/quit_and_save.h"
#include "party/file_ops.h"
#include "party/party_image.h"
#include "platform/platform.h"
#include "screen/screen.h"

using namespace varnethil;

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::uint8_t kTypedAhead = 0xE0;
constexpr std::uint8_t kPasteScan = 0xFE;
// Reads allowed once the keys are gone: the answer and its Enter, with room
// for a screen that asks once more.
constexpr int kClosingReads = 4;
// Calls into the backend allowed between two key reads; a screen that needs
// more has stopped reading keys.
constexpr long kCallsBetweenReads = 200000;

// Every cell a glyph in colours a text screen has, the cursor on the screen.
// Run on every frame, so kept out of the coverage tracing (its branches say
// nothing about the program) and of the sanitizers' checks (it reads only
// the model's own array).
__attribute__((no_sanitize("coverage", "address", "undefined"))) bool frame_is_sound(const ScreenModel& model) {
  unsigned bad = 0;
  for (const Cell& cell : model.cells())
    // LF and CR move the place and NUL ends a text: none is a glyph.
    bad |= static_cast<unsigned>((cell.code == 0) | (cell.code == '\n') | (cell.code == '\r') | (cell.foreground > 15) |
                                 (cell.background > 7));
  return bad == 0 && model.row() >= 1 && model.row() <= kScreenRows && model.column() >= 1 &&
         model.column() <= kScreenColumns;
}

struct KeysEnded {};

class SessionBackend : public Display, public KeyInput, public Clock, public TerminalHold, private ToneOutput {
 public:
  explicit SessionBackend(const std::uint8_t* keys, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      bool ahead = false;
      if (keys[i] == kTypedAhead && i + 1 < size) {
        ++i;
        ahead = keys[i] != kTypedAhead;
      }
      script_.push_back({keys[i], ahead});
    }
  }

  operator Platform() { return {*this, *this, *this, *this, *this}; }

  // From now on the user is quitting: Y, then Enter.
  void start_quitting() {
    quitting_ = true;
    script_ = {{'Y', false}, {'\r', false}};
  }
  int closing_reads() const { return closing_reads_; }

  void present(const ScreenModel& model) override {
    busy();
    check(frame_is_sound(model));
  }

  Key read_key() override {
    calls_ = 0;
    if (available_.empty()) {
      if (script_.empty()) {
        if (quitting_) __builtin_trap();  // quitting asked for more than Y and Enter
        throw KeysEnded{};
      }
      // Keys typed ahead come with the next one.
      do available_.push_back(next_key());
      while (!script_.empty() && script_.front().ahead);
    }
    if (quitting_) check(++closing_reads_ <= kClosingReads);
    Key key = std::move(available_.front());
    available_.pop_front();
    return key;
  }
  bool key_waiting() override {
    busy();
    return !available_.empty();
  }
  void discard_waiting_keys() override {
    busy();
    available_.clear();
  }
  VideoConfig read_video_config() override { return video_; }
  void set_video_mode(const VideoConfig& config) override { video_ = config; }
  std::int32_t clock_ms() override {
    busy();
    return now_ms_;
  }
  void sleep_until_ms(std::int32_t deadline_ms) override {
    busy();
    if (deadline_ms > now_ms_) now_ms_ = deadline_ms;
  }
  CalendarDate today() override { return {2026, 12, 22}; }

 private:
  void busy() { check(++calls_ <= kCallsBetweenReads); }
  void start(double, int) override {}
  void stop() override {}

  std::uint8_t next_byte() {
    const std::uint8_t byte = script_.front().byte;
    script_.pop_front();
    return byte;
  }
  // A 0 and the byte after it: an extended key by that scan code, or with
  // kPasteScan a paste whose length and text follow.
  Key next_key() {
    const std::uint8_t first = next_byte();
    if (first != 0 || script_.empty()) return Key::ch(static_cast<char>(first));
    const std::uint8_t scan = next_byte();
    if (scan != kPasteScan) return Key::ext(scan);
    std::string text;
    for (int n = script_.empty() ? 0 : next_byte(); n > 0 && !script_.empty(); --n)
      text.push_back(static_cast<char>(next_byte()));
    return Key::paste(std::move(text));
  }

  struct ScriptByte {
    std::uint8_t byte;
    bool ahead;
  };
  std::deque<ScriptByte> script_;
  std::deque<Key> available_;
  VideoConfig video_{7, 25};
  std::int32_t now_ms_ = 0;
  long calls_ = 0;
  bool quitting_ = false;
  int closing_reads_ = 0;
};

// --- what the editors may change, from their tables ---

// A named range of the image: `size` bytes at `offset`, little-endian, whose
// value after a save is either the old one or at most `highest`.
struct NamedNumber {
  std::size_t offset;
  int size;
  std::uint64_t highest;
};

std::uint64_t number_at(const std::uint8_t* image, const NamedNumber& field) {
  std::uint64_t value = 0;
  for (int i = field.size - 1; i >= 0; --i) value = (value << 8) | image[field.offset + static_cast<std::size_t>(i)];
  return value;
}

struct Rules {
  std::vector<NamedNumber> numbers;
  // Single bytes that keep their value or take one of a few.
  struct Letter {
    std::size_t offset;
    std::string accepted;
  };
  std::vector<Letter> letters;
  std::vector<std::size_t> names;           // offsets of the 16-byte player names
  std::uint8_t named[kPartyFileSize] = {};  // bit mask of what some editor names
};

void name_bytes(Rules& rules, std::size_t offset, std::size_t size, std::uint8_t bits = 0xFF) {
  for (std::size_t i = 0; i < size; ++i) rules.named[offset + i] |= bits;
}

Rules build_rules() {
  Rules rules;
  for (const FieldRef& ref : all_fields()) {
    const Field& field = *ref.field;
    const std::size_t at = image_offset(ref);
    const auto size = static_cast<std::size_t>(field.size);
    switch (field.kind) {
      case FieldKind::kName:
        rules.names.push_back(at);
        name_bytes(rules, at, size);
        break;
      case FieldKind::kNumber:
      case FieldKind::kChoice:
        rules.numbers.push_back({at, field.size, field.high});
        name_bytes(rules, at, size);
        break;
      case FieldKind::kLetter: {
        std::string accepted;
        for (const LetterCode& code : field.letters) accepted.push_back(static_cast<char>(code.byte));
        rules.letters.push_back({at, accepted});
        name_bytes(rules, at, size);
        break;
      }
      case FieldKind::kYesNo:
        name_bytes(rules, at + static_cast<std::size_t>(field.bit / 8), 1,
                   static_cast<std::uint8_t>(1u << (field.bit % 8)));
        break;
      case FieldKind::kLocation: name_bytes(rules, at, size); break;  // any two bytes
    }
  }
  return rules;
}

const Rules& rules() {
  static const Rules built = build_rules();
  return built;
}

void check_saved(const std::uint8_t* before, const std::uint8_t* after) {
  const Rules& r = rules();
  for (std::size_t i = 0; i < kPartyFileSize; ++i) check(((before[i] ^ after[i]) & ~r.named[i]) == 0);
  for (const NamedNumber& field : r.numbers) {
    const std::uint64_t value = number_at(after, field);
    check(value == number_at(before, field) || value <= field.highest);
  }
  for (const Rules::Letter& letter : r.letters)
    check(after[letter.offset] == before[letter.offset] ||
          letter.accepted.find(static_cast<char>(after[letter.offset])) != std::string::npos);
  // A name is the old one or at most 15 characters and a NUL.
  for (std::size_t at : r.names)
    check(std::memcmp(before + at, after + at, kNameBytes) == 0 || std::memchr(after + at, 0, kNameBytes) != nullptr);
}

std::string work_directory;
int work_fd = -1;
int start_fd = -1;

void remove_work_directory() {
  if (work_directory.empty()) return;
  for (const char* name : {"party.sav"}) unlink((work_directory + "/" + name).c_str());
  rmdir(work_directory.c_str());
}

bool read_file(const char* name, std::uint8_t* buffer, std::size_t size, std::size_t& got) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  got = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer + got, size - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
    if (got == size) break;
  }
  close(fd);
  return true;
}

// Names in the work directory other than party.sav: what a save left behind.
bool only_party_file() {
  DIR* directory = opendir(".");
  if (!directory) return false;
  bool only = true;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "party.sav") only = false;
  }
  closedir(directory);
  return only;
}

}  // namespace

// Each process works in a directory of its own (under TMPDIR when it is set,
// else in memory where there is one), since party.sav is read and saved in
// the current directory. Each run goes there and back, so the fuzzer's own
// paths keep their meaning.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmpdir = std::getenv("TMPDIR");
  const char* base = tmpdir && *tmpdir ? tmpdir : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/varnethil-session.XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("session fuzz: work directory");
    std::exit(1);
  }
  work_directory = pattern;
  std::atexit(remove_work_directory);
  work_fd = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  start_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (work_fd < 0 || start_fd < 0) {
    std::perror("session fuzz: work directory");
    std::exit(1);
  }
  return 0;
}

namespace {

void run_session(const std::uint8_t* data, std::size_t size) {
  const std::size_t file_length = size < kPartyFileSize ? size : kPartyFileSize;
  std::uint8_t before[kPartyFileSize] = {};
  std::memcpy(before, data, file_length);
  {
    const int fd = open("party.sav", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    check(fd >= 0);
    check(write(fd, data, file_length) == static_cast<ssize_t>(file_length));
    close(fd);
  }

  SessionBackend backend(data + file_length, size - file_length);
  Screen screen(backend);
  Party party;
  PosixFileOps files;
  App app{screen, party, files};
  int status = -1;
  try {
    run_program(app);
  } catch (const KeysEnded&) {
    backend.start_quitting();
    try {
      quit_and_save(app);
      __builtin_trap();  // only Esc at the question comes back, and none is typed
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
  } catch (const ProgramEnd& end) {
    status = end.status;  // Quit & Save chosen among the keys
  }
  // A shorter file is asked about first, and "N" leaves it alone with
  // status 1.
  check(status == 0 || (status == 1 && file_length != kPartyFileSize));
  check(only_party_file());

  std::uint8_t after[kPartyFileSize + 1];
  std::size_t got = 0;
  check(read_file("party.sav", after, sizeof after, got));
  if (got == file_length && std::memcmp(after, data, file_length) == 0) return;  // not saved, or saved as it was
  check(got == kPartyFileSize);
  check_saved(before, after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check(fchdir(work_fd) == 0);
  run_session(data, size);
  check(fchdir(start_fd) == 0);
  return 0;
}
