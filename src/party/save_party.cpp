// The save: a new file made beside the one read, filled, given all the old
// one had, and put in its place at the last moment, after a comparison that
// makes sure the file replaced is the one read (or the one the user agreed
// to overwrite).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/quoted_name.h"
#include "base/signals_held.h"
#include "party/backup_file.h"
#include "party/file_attributes.h"
#include "party/file_ops.h"
#include "party/party_file.h"
#include "party/party_image.h"
#include "party/replace_file.h"

namespace varnethil {

namespace {

std::string shown(const std::string& name) { return quoted_name(name, NameCharset::kAscii); }

SaveResult failure(const LoadedFile& loaded, std::string reason) {
  SaveResult result;
  result.outcome = SaveOutcome::kFailed;
  result.failure = FileFailure{FileAction::kWrite, loaded.path(), std::move(reason)};
  return result;
}

SaveResult changed(EntryState found) {
  SaveResult result;
  result.outcome = SaveOutcome::kChangedSinceRead;
  result.found = std::move(found);
  return result;
}

// An error in reading the file to compare it: the reason itself, never
// taken for another writer's change.
SaveResult cannot_read(const LoadedFile& loaded, int error) {
  return failure(loaded, "cannot read " + shown(loaded.path()) + ": " + std::strerror(error));
}

std::string cannot_create(const LoadedFile& loaded, const std::string& why) {
  return "cannot create a file in " + shown(loaded.directory_path()) + ": " + why;
}

// "append-only" or "immutable" when fd's inode says so. A file system that
// keeps no such flags (ENOTTY, EOPNOTSUPP) has none to refuse.
std::optional<std::string> refusing_flag(FileOps& files, int fd) {
  unsigned flags = 0;
  if (files.get_inode_flags(fd, flags) != 0) return std::nullopt;
  if (flags & FS_IMMUTABLE_FL) return std::string("immutable");
  if (flags & FS_APPEND_FL) return std::string("append-only");
  return std::nullopt;
}

// The file is what was read or last saved, byte for byte (the same bytes
// under a new inode are the same file), or the very state the user agreed
// to overwrite.
bool may_replace(const LoadedFile& loaded, const EntryState& state, const EntryState* accepted) {
  if (state.kind == EntryKind::kRegular && same_bytes(state.bytes, loaded.contents())) return true;
  return accepted != nullptr && state.same_as(*accepted);
}

// The entry under the final name, looked at to be compared with the file
// read (or last saved) and the state accepted. Where the file read is known
// by its digest only and the entry matches it, the entry's stamp is taken
// for it, so the next comparison need not read the tail again.
bool look_at_final_name(FileOps& files, LoadedFile& loaded, const EntryState* accepted, EntryState& state,
                        UniqueFd& fd) {
  if (!look_at_entry(files, loaded.directory_fd(), loaded.final_name(), state, fd,
                     {&loaded.contents(), accepted != nullptr ? &accepted->bytes : nullptr}))
    return false;
  if (state.kind == EntryKind::kRegular && stamp_settled(state.bytes) && !stamp_settled(loaded.contents()) &&
      same_bytes(state.bytes, loaded.contents()))
    loaded.tail_stamped(*state.bytes.stamp);
  return true;
}

// The errors with which a file system turns down an unnamed file.
bool unnamed_files_refused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// The errors of a rename whose flags the file system does not know.
bool rename_flags_refused(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

struct NewFile {
  UniqueFd fd;
  std::string temporary;  // empty while it has no name
};

// Tells the caller how far the tail's copy is.
class ProgressWatcher final : public CopyWatcher {
 public:
  ProgressWatcher(SaveProgress* progress, std::uint64_t total) : progress_(progress), total_(total) {}
  void copied(std::uint64_t offset, const std::uint8_t*, std::uint64_t size) override {
    if (progress_ != nullptr) progress_->saving(offset + size - kPartyFileSize, total_);
  }

 private:
  SaveProgress* progress_;
  std::uint64_t total_;
};

// The image, then the tail copied from the file read, holes kept as holes.
std::optional<std::string> write_contents(FileOps& files, int fd, const PartyImage& image, const LoadedFile& loaded,
                                          SaveProgress* progress, FileBytes& written) {
  if (!write_all_at(files, fd, image.data(), kPartyFileSize, 0)) return std::string(std::strerror(errno));
  written = FileBytes{};
  written.head.assign(image.data(), image.data() + kPartyFileSize);
  written.size = kPartyFileSize;
  if (loaded.contents().size <= kPartyFileSize) return std::nullopt;
  struct stat source {};
  if (files.fstat(loaded.file_fd(), &source) != 0) return std::string(std::strerror(errno));
  const off_t start = static_cast<off_t>(kPartyFileSize);
  const off_t end = std::max(source.st_size, start);
  ProgressWatcher shown(progress, static_cast<std::uint64_t>(end - start));
  TailDigest digest(&shown);
  std::vector<std::uint8_t> buffer(64 * 1024);
  const off_t copied =
      copy_keeping_holes(files, loaded.file_fd(), fd, start, end, buffer.data(), buffer.size(), &digest);
  if (copied < 0) return std::string(std::strerror(errno));
  // Known by its digest: the new file's ctime is of this very moment, too
  // fresh to vouch for the bytes.
  written.size = static_cast<std::uint64_t>(copied);
  written.tail_digest = digest.value();
  return std::nullopt;
}

void abandon(FileOps& files, int directory_fd, NewFile& fresh) {
  fresh.fd.reset();
  if (!fresh.temporary.empty()) files.unlinkat(directory_fd, fresh.temporary.c_str());
  fresh.temporary.clear();
}

// Gives the filled unnamed file a temporary name; errno set on failure.
bool link_unnamed(FileOps& files, int directory_fd, const std::string& name, NewFile& fresh) {
  const std::string self_path = "/proc/self/fd/" + std::to_string(fresh.fd.get());
  std::string temporary;
  if (with_free_temporary(name, temporary, [&](const char* candidate) {
        return files.linkat(AT_FDCWD, self_path.c_str(), directory_fd, candidate, AT_SYMLINK_FOLLOW);
      }) != 0)
    return false;
  fresh.temporary = temporary;
  return true;
}

// The new file, filled, with its attributes, flushed and under a temporary
// name. Unnamed until then where the file system allows it, so a process
// killed meanwhile leaves nothing; else (or without /proc to name it
// through) made under the temporary name, 0600 until its mode is set.
std::optional<std::string> make_new_file(FileOps& files, const LoadedFile& loaded, const PartyImage& image,
                                         int attribute_source, SaveProgress* progress, NewFile& fresh,
                                         FileBytes& written) {
  const int directory_fd = loaded.directory_fd();
  const std::string& name = loaded.final_name();
  for (const bool named : {false, true}) {
    int fd = -1;
    if (named) {
      fd = create_named_temporary(files, directory_fd, name, fresh.temporary);
      if (fd < 0) return cannot_create(loaded, std::strerror(errno));
    } else {
      fd = files.openat(directory_fd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      if (fd < 0 && unnamed_files_refused(errno)) continue;
      if (fd < 0) return cannot_create(loaded, std::strerror(errno));
    }
    fresh.fd.reset(fd);
    std::optional<std::string> problem = write_contents(files, fd, image, loaded, progress, written);
    if (!problem) problem = copy_file_attributes(files, attribute_source, fd);
    if (!problem && files.fsync(fd) != 0) problem = std::strerror(errno);
    if (problem) {
      abandon(files, directory_fd, fresh);
      return problem;
    }
    if (named) return std::nullopt;
    if (link_unnamed(files, directory_fd, name, fresh)) return std::nullopt;
    const int error = errno;
    abandon(files, directory_fd, fresh);
    // No /proc to name the unnamed file through: the named way instead.
    if (error != ENOENT) return std::string(std::strerror(error));
  }
  return std::nullopt;
}

// Where the file is gone: the new file takes the name only while it is free.
std::optional<int> create_entry(FileOps& files, int directory_fd, const std::string& temporary,
                                const std::string& name) {
  if (files.renameat2(directory_fd, temporary.c_str(), directory_fd, name.c_str(), RENAME_NOREPLACE) == 0)
    return std::nullopt;
  if (!rename_flags_refused(errno)) return errno;
  // A link never replaces either; a file system without links has only the
  // plain rename.
  if (files.linkat(directory_fd, temporary.c_str(), directory_fd, name.c_str(), 0) == 0) {
    files.unlinkat(directory_fd, temporary.c_str());
    return std::nullopt;
  }
  if (errno == EEXIST) return errno;
  if (files.renameat(directory_fd, temporary.c_str(), directory_fd, name.c_str()) == 0) return std::nullopt;
  return errno;
}

// The comparison at the last moment, and the replacement.
SaveResult put_in_place(FileOps& files, LoadedFile& loaded, const PartyImage& image, const SaveRequest& request,
                        NewFile& fresh, const FileBytes& written) {
  const int directory_fd = loaded.directory_fd();
  const std::string& name = loaded.final_name();
  EntryState now;
  UniqueFd now_fd;
  if (!look_at_final_name(files, loaded, request.accepted, now, now_fd)) {
    const int error = errno;
    abandon(files, directory_fd, fresh);
    return cannot_read(loaded, error);
  }
  if (now.kind == EntryKind::kOther) {
    abandon(files, directory_fd, fresh);
    return failure(loaded, "not a regular file");
  }
  if (!may_replace(loaded, now, request.accepted)) {
    abandon(files, directory_fd, fresh);
    return changed(std::move(now));
  }
  const bool backup =
      backups_wanted(request.backup) && (now.kind == EntryKind::kRegular || now.kind == EntryKind::kUnreadable);
  const std::string& temporary = fresh.temporary;

  if (now.kind == EntryKind::kMissing) {
    if (const std::optional<int> error = create_entry(files, directory_fd, temporary, name)) {
      abandon(files, directory_fd, fresh);
      if (*error != EEXIST) return failure(loaded, std::strerror(*error));
      EntryState appeared;
      UniqueFd ignored;
      look_at_entry(files, directory_fd, name, appeared, ignored);
      return changed(std::move(appeared));
    }
  } else if (files.renameat2(directory_fd, temporary.c_str(), directory_fd, name.c_str(), RENAME_EXCHANGE) == 0) {
    // What came out must be what was compared; else it goes back.
    EntryState out;
    UniqueFd out_fd;
    const bool looked =
        look_at_entry(files, directory_fd, temporary, out, out_fd, {&now.bytes}, CtimeCounts::kNotAfterOwnRename);
    const int error = errno;
    if (!looked || !out.same_as(now, CtimeCounts::kNotAfterOwnRename)) {
      files.renameat2(directory_fd, temporary.c_str(), directory_fd, name.c_str(), RENAME_EXCHANGE);
      abandon(files, directory_fd, fresh);
      return looked ? changed(std::move(out)) : cannot_read(loaded, error);
    }
    std::optional<std::string> problem;
    if (backup) problem = rename_to_backup(files, directory_fd, temporary, name, request.backup);
    if (problem) {
      files.renameat2(directory_fd, temporary.c_str(), directory_fd, name.c_str(), RENAME_EXCHANGE);
      abandon(files, directory_fd, fresh);
      return failure(loaded, *problem);
    }
    if (!backup) files.unlinkat(directory_fd, temporary.c_str());
  } else if (rename_flags_refused(errno)) {
    // No exchange here (FUSE, FAT): the plain rename, right after the
    // comparison.
    if (backup) {
      if (auto problem = link_to_backup(files, directory_fd, name, now_fd.get(), request.backup)) {
        abandon(files, directory_fd, fresh);
        return failure(loaded, *problem);
      }
    }
    if (files.renameat(directory_fd, temporary.c_str(), directory_fd, name.c_str()) != 0) {
      const int error = errno;
      abandon(files, directory_fd, fresh);
      return failure(loaded, std::strerror(error));
    }
  } else {
    const int error = errno;
    abandon(files, directory_fd, fresh);
    return failure(loaded, std::strerror(error));
  }
  fresh.temporary.clear();
  fresh.fd.reset();

  SaveResult result;
  result.outcome = SaveOutcome::kSaved;
  if (now.kind == EntryKind::kRegular && now.links > 1) result.replaced_links = now.links;
  // So the rename itself survives a crash. The new file is in place either
  // way; only its lasting is in doubt.
  if (files.fsync(directory_fd) != 0) result.doubt = std::string("may not be durable: ") + std::strerror(errno);
  loaded.saved(image, written);
  return result;
}

}  // namespace

std::optional<EntryState> changed_since_read(FileOps& files, LoadedFile& loaded, const EntryState* accepted) {
  EntryState state;
  UniqueFd fd;
  if (!look_at_final_name(files, loaded, accepted, state, fd)) return std::nullopt;
  if (state.kind == EntryKind::kOther || may_replace(loaded, state, accepted)) return std::nullopt;
  return state;
}

SaveResult save_party(FileOps& files, LoadedFile& loaded, const PartyImage& image, const SaveRequest& request) {
  const int directory_fd = loaded.directory_fd();
  const std::string& name = loaded.final_name();
  // Held from the first look to the last step, so no ending signal can cut
  // the save short and leave a temporary file behind.
  OutsideSignalsHeld held;
  // Refused before any name is made: in such a directory a name can be made
  // but never taken away again.
  if (auto flag = refusing_flag(files, directory_fd))
    return failure(loaded, cannot_create(loaded, "the directory is " + *flag));
  EntryState compared;
  UniqueFd compared_fd;
  if (!look_at_final_name(files, loaded, request.accepted, compared, compared_fd)) return cannot_read(loaded, errno);
  if (compared.kind == EntryKind::kOther) return failure(loaded, "not a regular file");
  if (!may_replace(loaded, compared, request.accepted)) return changed(std::move(compared));
  if (compared_fd.valid()) {
    if (auto flag = refusing_flag(files, compared_fd.get())) return failure(loaded, shown(name) + " is " + *flag);
    // A write-protected file is left as it is, as writing it in place would.
    if (files.access_write_at(directory_fd, name.c_str()) != 0) return failure(loaded, std::strerror(errno));
  }
  if (request.skip_unchanged && compared.kind == EntryKind::kRegular && !loaded.unsaved_changes(image)) {
    SaveResult result;
    result.outcome = SaveOutcome::kUnchanged;
    return result;
  }
  // The new file takes the attributes of the file it replaces, or where
  // that is no regular file, those of the file read.
  const int attribute_source = compared_fd.valid() ? compared_fd.get() : loaded.file_fd();
  remove_stale_temporaries(files, directory_fd, name);
  NewFile fresh;
  FileBytes written;
  if (auto problem = make_new_file(files, loaded, image, attribute_source, request.progress, fresh, written))
    return failure(loaded, *problem);
  return put_in_place(files, loaded, image, request, fresh, written);
}

}  // namespace varnethil
