#include "platform/unsaved_keeper.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/write_all.h"
#include "platform/hole_copy.h"

namespace varnethil::unsaved_keeper {
namespace {

// Every errno value the C library names has its line ready (EHWPOISON is 133).
constexpr int kReasonCount = 134;
// Why a directory did not keep the file.
struct Failure {
  enum class Kind { kErrno, kAllNamesTaken } kind = Kind::kErrno;
  int error = 0;  // the errno value, for kErrno
};

// A place as the handler finds it: the descriptor, the path to read the
// directory's own path through, that path as it was at load ("" when it
// could not be read), and what its line puts before the kept name and after.
struct PreparedPlace {
  int fd = -1;
  std::string self_path;
  std::string path_at_load;
  std::string prefix;
  std::string note;
};

// Everything the handler reads. Made once and never freed: a signal may come
// while the program ends, after static objects are gone.
struct Prepared {
  Edits edits;
  PreparedPlace places[2];  // beside the file, then home
  Names names;
  NameCharset charset = NameCharset::kAscii;
  // "...could not be kept: REASON\n" by errno, where the locale translates
  // the reasons; else the handler reads the C library's own table.
  std::vector<std::string> reason_lines;
  std::string all_taken_line;
  std::string unknown_reason_line;
  std::string nowhere_line;
};

Prepared* g_prepared = nullptr;
volatile sig_atomic_t g_armed = 0;
// Copies the tail in pieces: a long one is never held whole.
std::uint8_t g_tail_buffer[8192];
// A directory's path read at the keep, with the kept name after it, and the
// line that shows it.
char g_path[PATH_MAX + NAME_MAX + 2];
char g_line[4 * sizeof g_path + 256];

constexpr std::string_view kKeptPrefix = "varnethil: the unsaved changes are in ";
constexpr std::string_view kLostPrefix = "varnethil: the unsaved changes could not be kept: ";

// The errors of a rename whose flags the file system does not know.
bool rename_flags_refused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// The bytes past the image, as far as the file still has them, its holes
// kept as holes.
bool copy_tail(const Edits& edits, int out) {
  if (edits.tail_size == 0) return true;
  SystemCopyCalls calls;
  const off_t start = static_cast<off_t>(edits.size);
  return copy_keeping_holes(calls, edits.tail_fd, out, start, start + static_cast<off_t>(edits.tail_size),
                            g_tail_buffer, sizeof g_tail_buffer, nullptr) >= 0;
}

// Everything a save would write, flushed; errno set when false.
bool fill(const Edits& edits, int out) {
  return write_all(out, edits.image, edits.size) && copy_tail(edits, out) && (::fsync(out) == 0 || errno == EINVAL);
}

// Gives the file the first free kept name through name_as(name), which
// answers 0 or -1 with errno (EEXIST: the name is taken). The index, or -1
// with `failure` set.
template <typename NameAs>
int take_first_free(const Names& names, NameAs&& name_as, Failure& failure) {
  for (std::size_t index = 0; index < names.kept.size(); ++index) {
    if (name_as(names.kept[index].c_str()) == 0) return static_cast<int>(index);
    if (errno != EEXIST) {
      failure = {Failure::Kind::kErrno, errno};
      return -1;
    }
  }
  failure = {Failure::Kind::kAllNamesTaken, 0};
  return -1;
}

// "/proc/self/fd/N" for fd, in buffer.
const char* self_fd_path(int fd, char (&buffer)[32]) {
  constexpr std::string_view kStart = "/proc/self/fd/";
  char digits[12];
  int count = 0;
  for (unsigned value = static_cast<unsigned>(fd); count == 0 || value > 0; value /= 10)
    digits[count++] = static_cast<char>('0' + value % 10);
  std::size_t length = kStart.copy(buffer, kStart.size());
  while (count > 0) buffer[length++] = digits[--count];
  buffer[length] = '\0';
  return buffer;
}

// Written unnamed, then linked under the first free name: nothing is ever
// seen under a name before it is whole. The index, or -1 with `failure`
// set, or with `named_instead` where the named way is to be tried (also
// where no link can be made through /proc).
int keep_unnamed(const Prepared& prepared, int directory_fd, Failure& failure, bool& named_instead) {
  named_instead = false;
  const int out = ::openat(directory_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (out < 0) {
    // The file system makes no unnamed files (FUSE, FAT), or refuses one
    // for a reason the named way tells better (EPERM in a removed
    // directory, where a name gets ENOENT).
    named_instead = true;
    return -1;
  }
  if (!fill(prepared.edits, out)) {
    failure = {Failure::Kind::kErrno, errno};
    ::close(out);
    return -1;
  }
  char self[32];
  self_fd_path(out, self);
  const int index = take_first_free(
      prepared.names, [&](const char* name) { return ::linkat(AT_FDCWD, self, directory_fd, name, AT_SYMLINK_FOLLOW); },
      failure);
  named_instead = index < 0 && failure.kind == Failure::Kind::kErrno && failure.error == ENOENT;
  ::close(out);
  return index;
}

// Names the temporary `name` only where nothing has that name: 0, or -1
// with errno (EEXIST when the name is taken).
int name_without_replacing(int directory_fd, const char* temporary, const char* name) {
  if (::renameat2(directory_fd, temporary, directory_fd, name, RENAME_NOREPLACE) == 0) return 0;
  if (!rename_flags_refused(errno)) return -1;
  // A link never replaces either; a file system without links (FAT) has
  // only the plain rename, once the name is seen to be free.
  if (::linkat(directory_fd, temporary, directory_fd, name, 0) == 0) {
    ::unlinkat(directory_fd, temporary, 0);
    return 0;
  }
  if (errno == EEXIST) return -1;
  struct stat info {};
  if (::fstatat(directory_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (errno != ENOENT) return -1;
  return ::renameat(directory_fd, temporary, directory_fd, name);
}

// Written under a hidden temporary name of the kind the next save removes,
// then renamed. The index, or -1 with `failure` set and the temporary gone.
int keep_named(const Prepared& prepared, int directory_fd, Failure& failure) {
  int out = -1;
  const char* temporary = nullptr;
  for (const std::string& candidate : prepared.names.temporaries) {
    out = ::openat(directory_fd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out >= 0 || errno != EEXIST) {
      temporary = candidate.c_str();
      break;
    }
  }
  if (out < 0) {
    failure = {Failure::Kind::kErrno, errno};
    return -1;
  }
  const bool filled = fill(prepared.edits, out);
  failure = {Failure::Kind::kErrno, errno};
  ::close(out);
  const int index =
      filled ? take_first_free(
                   prepared.names,
                   [&](const char* name) { return name_without_replacing(directory_fd, temporary, name); }, failure)
             : -1;
  if (index < 0) ::unlinkat(directory_fd, temporary, 0);
  return index;
}

int keep_in(const Prepared& prepared, int directory_fd, Failure& failure) {
  bool named_instead = false;
  const int index = keep_unnamed(prepared, directory_fd, failure, named_instead);
  if (index >= 0) ::fsync(directory_fd);
  if (!named_instead) return index;
  const int named = keep_named(prepared, directory_fd, failure);
  if (named >= 0) ::fsync(directory_fd);
  return named;
}

void append(char* buffer, std::size_t size, std::size_t& length, std::string_view piece) {
  length += piece.copy(buffer + length, size - length);
}

// The line for the file kept under name index in place: the directory as
// given at load, or, where its path now differs from the one at load (it was
// moved), as it is now. Made here rather than at load for each of the
// hundred names, which would cost every start.
std::string_view kept_line(const Prepared& prepared, const PreparedPlace& place, std::size_t index) {
  constexpr std::size_t kRoom = sizeof g_path - NAME_MAX - 2;  // for a slash and the name after it
  const ssize_t read = ::readlink(place.self_path.c_str(), g_path, kRoom);
  std::size_t path_length = 0;
  const bool readable = read > 0 && static_cast<std::size_t>(read) < kRoom && !place.path_at_load.empty();
  const std::string_view now(g_path, readable ? static_cast<std::size_t>(read) : 0);
  if (readable && now != place.path_at_load) {
    path_length = now.size();
    if (now.back() != '/') append(g_path, sizeof g_path, path_length, "/");
  } else {
    append(g_path, sizeof g_path, path_length, std::string_view(place.prefix).substr(0, kRoom - 1));
  }
  append(g_path, sizeof g_path, path_length, prepared.names.kept[index]);
  std::size_t length = 0;
  append(g_line, sizeof g_line, length, kKeptPrefix);
  length +=
      quote_name_into(std::string_view(g_path, path_length), prepared.charset, g_line + length, sizeof g_line - length);
  append(g_line, sizeof g_line, length, place.note);
  append(g_line, sizeof g_line, length, "\n");
  return std::string_view(g_line, length);
}

// The line for a reason by errno: translated at arm, or from the C
// library's table (a lookup, safe in a handler).
char g_reason[256];
std::string_view reason_line(const Prepared& prepared, int error) {
  if (!prepared.reason_lines.empty()) return prepared.reason_lines[static_cast<std::size_t>(error)];
  const char* reason = strerrordesc_np(error);
  if (reason == nullptr) return prepared.unknown_reason_line;
  std::size_t length = 0;
  append(g_reason, sizeof g_reason, length, kLostPrefix);
  append(g_reason, sizeof g_reason, length, reason);
  append(g_reason, sizeof g_reason, length, "\n");
  return std::string_view(g_reason, length);
}

// The directory's path as the descriptor tells it, "" when unread.
std::string path_of(const std::string& self_path) {
  char path[PATH_MAX];
  const ssize_t read = ::readlink(self_path.c_str(), path, sizeof path);
  return read > 0 && static_cast<std::size_t>(read) < sizeof path ? std::string(path, static_cast<std::size_t>(read))
                                                                  : std::string();
}

}  // namespace

Place open_home() {
  Place home;
  const char* value = std::getenv("HOME");
  if (value == nullptr || value[0] != '/') return home;
  const int fd = ::open(value, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return home;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(fd);
    return home;
  }
  home.directory_fd = fd;
  home.prefix = value;
  if (home.prefix.back() != '/') home.prefix += '/';
  return home;
}

void arm(const Edits& edits, const Place& beside, const Place& home, const Names& names, NameCharset charset) {
  g_armed = 0;
  if (g_prepared == nullptr) g_prepared = new Prepared;
  Prepared& prepared = *g_prepared;
  prepared.edits = edits;
  prepared.names = names;
  prepared.charset = charset;
  const Place* given[] = {&beside, &home};
  for (int which = 0; which < 2; ++which) {
    const Place& place = *given[which];
    PreparedPlace& ready = prepared.places[which];
    ready.fd = place.directory_fd;
    ready.self_path = "/proc/self/fd/" + std::to_string(place.directory_fd);
    ready.path_at_load = place.directory_fd >= 0 ? path_of(ready.self_path) : std::string();
    ready.prefix = place.prefix;
    ready.note = place.note;
  }
  // The C library's own reasons serve where the locale leaves them as they
  // are; only a translating locale needs its lines made now.
  prepared.reason_lines.clear();
  if (std::strcmp(std::strerror(ENOENT), strerrordesc_np(ENOENT)) != 0)
    for (int error = 0; error < kReasonCount; ++error)
      prepared.reason_lines.push_back(std::string(kLostPrefix) + std::strerror(error) + "\n");
  prepared.all_taken_line = names.kept.empty()
                                ? std::string(kLostPrefix) + "no name to keep them under\n"
                                : std::string(kLostPrefix) + "the names " + quoted_name(names.kept.front(), charset) +
                                      " to " + quoted_name(names.kept.back(), charset) + " are all taken\n";
  prepared.unknown_reason_line = std::string(kLostPrefix) + "an unknown error\n";
  prepared.nowhere_line = std::string(kLostPrefix) + "no directory to keep them in\n";
  g_armed = 1;
}

void disarm() { g_armed = 0; }

std::string_view keep() {
  if (!g_armed) return {};
  g_armed = 0;
  const Prepared& prepared = *g_prepared;
  const Edits& edits = prepared.edits;
  if (std::memcmp(edits.image, edits.saved, edits.size) == 0) return {};

  std::string_view line = prepared.nowhere_line;
  const int saved_errno = errno;
  // Whatever goes wrong beside the file, the home directory may still take it.
  for (const PreparedPlace& place : prepared.places) {
    if (place.fd < 0) continue;
    Failure failure;
    const int index = keep_in(prepared, place.fd, failure);
    if (index >= 0) {
      line = kept_line(prepared, place, static_cast<std::size_t>(index));
      break;
    }
    if (failure.kind == Failure::Kind::kAllNamesTaken)
      line = prepared.all_taken_line;
    else if (failure.error > 0 && failure.error < kReasonCount)
      line = reason_line(prepared, failure.error);
    else
      line = prepared.unknown_reason_line;
  }
  errno = saved_errno;
  return line;
}

}  // namespace varnethil::unsaved_keeper
