#include "platform/unsaved_keeper.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/hole_copy.h"
#include "platform/write_all.h"

namespace varnethil::unsaved_keeper {
namespace {

constexpr int kNameCount = 100;  // NAME.save, then NAME.save.1 to NAME.save.99
// Every errno value the C library names has its line ready (EHWPOISON is 133).
constexpr int kReasonCount = 134;
// Why a directory did not keep the file.
struct Failure {
  enum class Kind { kErrno, kAllNamesTaken } kind = Kind::kErrno;
  int error = 0;  // the errno value, for kErrno
};

// Everything the handler reads. Made once and never freed: a signal may come
// while the program ends, after static objects are gone.
struct Prepared {
  Edits edits;
  int beside_fd = -1;
  int home_fd = -1;
  std::vector<std::string> names;
  std::vector<std::string> beside_lines;  // "...are in PATH\n", one per name
  std::vector<std::string> home_lines;
  std::vector<std::string> reason_lines;  // "...could not be kept: REASON\n", by errno
  std::string all_taken_line;
  std::string unknown_reason_line;
  std::string nowhere_line;
};

Prepared* g_prepared = nullptr;
volatile sig_atomic_t g_armed = 0;
// Copies the tail in pieces: a long one is never held whole.
std::uint8_t g_tail_buffer[8192];

constexpr std::string_view kKeptPrefix = "varnethil: the unsaved changes are in ";
constexpr std::string_view kLostPrefix = "varnethil: the unsaved changes could not be kept: ";

// The directory will not take the file; another place may.
bool refuses(const Failure& failure) {
  if (failure.kind == Failure::Kind::kAllNamesTaken) return true;
  const int error = failure.error;
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

// The bytes past the image, as far as the file still has them, its holes
// kept as holes.
bool copy_tail(const Edits& edits, int out) {
  if (edits.tail_size == 0) return true;
  SystemCopyCalls calls;
  const off_t start = static_cast<off_t>(edits.size);
  return copy_keeping_holes(calls, edits.tail_fd, out, start, start + static_cast<off_t>(edits.tail_size),
                            g_tail_buffer, sizeof g_tail_buffer, nullptr) >= 0;
}

// Writes the first free name in the directory. The index kept, or -1 with
// `failure` set.
int keep_in(const Prepared& prepared, int directory_fd, Failure& failure) {
  for (int index = 0; index < kNameCount; ++index) {
    const int out = ::openat(directory_fd, prepared.names[index].c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno == EEXIST) continue;
    if (out < 0) {
      failure = {Failure::Kind::kErrno, errno};
      return -1;
    }
    const Edits& edits = prepared.edits;
    const bool kept =
        write_all(out, edits.image, edits.size) && copy_tail(edits, out) && (::fsync(out) == 0 || errno == EINVAL);
    failure = {Failure::Kind::kErrno, errno};
    ::close(out);
    return kept ? index : -1;
  }
  failure = {Failure::Kind::kAllNamesTaken, 0};
  return -1;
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

void arm(const Edits& edits, const Place& beside, const Place& home, std::string_view name, NameCharset charset) {
  g_armed = 0;
  if (g_prepared == nullptr) g_prepared = new Prepared;
  Prepared& prepared = *g_prepared;
  prepared.edits = edits;
  prepared.beside_fd = beside.directory_fd;
  prepared.home_fd = home.directory_fd;
  prepared.names.clear();
  prepared.beside_lines.clear();
  prepared.home_lines.clear();
  for (int index = 0; index < kNameCount; ++index) {
    std::string kept_name = std::string(name) + ".save";
    if (index > 0) kept_name += "." + std::to_string(index);
    prepared.beside_lines.push_back(std::string(kKeptPrefix) + quoted_name(beside.prefix + kept_name, charset) + "\n");
    prepared.home_lines.push_back(std::string(kKeptPrefix) + quoted_name(home.prefix + kept_name, charset) + "\n");
    prepared.names.push_back(std::move(kept_name));
  }
  prepared.reason_lines.clear();
  for (int error = 0; error < kReasonCount; ++error)
    prepared.reason_lines.push_back(std::string(kLostPrefix) + std::strerror(error) + "\n");
  prepared.all_taken_line = std::string(kLostPrefix) + "the names " + quoted_name(prepared.names.front(), charset) +
                            " to " + quoted_name(prepared.names.back(), charset) + " are all taken\n";
  prepared.unknown_reason_line = std::string(kLostPrefix) + "an unknown error\n";
  prepared.nowhere_line = std::string(kLostPrefix) + "no directory to keep them in\n";
  g_armed = 1;
}

void disarm() { g_armed = 0; }

void keep(int message_fd) {
  if (!g_armed) return;
  g_armed = 0;
  const Prepared& prepared = *g_prepared;
  const Edits& edits = prepared.edits;
  if (std::memcmp(edits.image, edits.saved, edits.size) == 0) return;

  const std::string* line = &prepared.nowhere_line;
  const int saved_errno = errno;
  Failure failure;
  const struct {
    int fd;
    const std::vector<std::string>& lines;
  } places[] = {{prepared.beside_fd, prepared.beside_lines}, {prepared.home_fd, prepared.home_lines}};
  for (const auto& place : places) {
    if (place.fd < 0) continue;
    const int index = keep_in(prepared, place.fd, failure);
    if (index >= 0) {
      line = &place.lines[static_cast<std::size_t>(index)];
      break;
    }
    if (failure.kind == Failure::Kind::kAllNamesTaken)
      line = &prepared.all_taken_line;
    else if (failure.error > 0 && failure.error < kReasonCount)
      line = &prepared.reason_lines[static_cast<std::size_t>(failure.error)];
    else
      line = &prepared.unknown_reason_line;
    if (!refuses(failure)) break;
  }
  (void)write_all(message_fd, *line);
  errno = saved_errno;
}

}  // namespace varnethil::unsaved_keeper
