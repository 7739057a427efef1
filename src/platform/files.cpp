#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillmere {

namespace {

int open_call(int directory, const char* name, int flags, mode_t mode) {
  return openat(directory, name, flags, mode);
}
int link_call(const char* path, int directory, const char* name) {
  return linkat(AT_FDCWD, path, directory, name, AT_SYMLINK_FOLLOW);
}
int rename_call(int directory, const char* from, const char* to) {
  return renameat(directory, from, directory, to);
}

}  // namespace

FileCalls file_calls = {open_call, read, write, fsync, close, link_call, rename_call};

namespace {

// A command opens one file at a time, the kept game one more; a few slots
// leave room to spare.
constexpr int MAX_OPEN_FILES = 4;
constexpr std::size_t READ_BUFFER_SIZE = 16384;
constexpr mode_t NEW_FILE_MODE = 0666;  // readable and writable, as the umask allows
constexpr mode_t PERMISSION_BITS = 07777;

struct OpenFile {
  bool in_use;
  int descriptor;
  bool writing;
  // For writing: the directory the file goes in (opened here for a path,
  // the caller's for a name in its directory) and its name there, and its
  // temporary name while it has one (empty while it is unnamed).
  int directory;
  bool owns_directory;
  char name[NAME_MAX + 1];
  char temporary[NAME_MAX + 1];
  bool replaces;  // an existing file, whose owner and permission bits carry over
  struct stat replaced;
  unsigned char buffer[READ_BUFFER_SIZE];
  std::size_t buffer_start, buffer_end;
};

OpenFile open_files[MAX_OPEN_FILES];
int last_error;

int fail(int error) {
  last_error = error;
  return -1;
}

OpenFile* file_of(int handle) {
  if (handle < 0 || handle >= MAX_OPEN_FILES || !open_files[handle].in_use) return nullptr;
  return &open_files[handle];
}

int free_slot() {
  for (int handle = 0; handle < MAX_OPEN_FILES; ++handle)
    if (!open_files[handle].in_use) return handle;
  return -1;
}

// O_NONBLOCK keeps the open itself from waiting for the other end of a FIFO;
// only regular files get past the check after it, and for those the flag
// means nothing. O_NOCTTY keeps a terminal device from becoming ours.
constexpr int OPEN_FLAGS = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int not_regular_error(const struct stat& status) { return S_ISDIR(status.st_mode) ? EISDIR : EINVAL; }

bool copy_text(char* out, std::size_t size, const char* text) {
  if (std::strlen(text) >= size) return false;
  std::strcpy(out, text);
  return true;
}

// The file that a save to path replaces or creates: path itself, or the
// file a link names. Fails for a link to nothing, since there would be no
// telling where the new file belongs, and for anything but a regular file.
int resolve_target(const char* path, char* target, bool& exists, struct stat& status) {
  if (*path == 0) return fail(ENOENT);
  if (lstat(path, &status) != 0) {
    if (errno != ENOENT) return fail(errno);
    exists = false;
    return copy_text(target, PATH_MAX, path) ? 0 : fail(ENAMETOOLONG);
  }
  exists = true;
  if (S_ISLNK(status.st_mode)) {
    if (stat(path, &status) != 0) return fail(errno);
    if (!realpath(path, target)) return fail(errno);
  } else if (!copy_text(target, PATH_MAX, path)) {
    return fail(ENAMETOOLONG);
  }
  return S_ISREG(status.st_mode) ? 0 : fail(not_regular_error(status));
}

// Opens the directory of target, to write in it by name, and gives the
// name; negative on failure. O_PATH asks for no right to read it.
int open_directory_of(const char* target, const char*& name) {
  const char* slash = std::strrchr(target, '/');
  name = slash ? slash + 1 : target;
  if (!slash) return open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  char directory[PATH_MAX];
  const std::size_t length = slash == target ? 1 : static_cast<std::size_t>(slash - target);
  std::memcpy(directory, target, length);
  directory[length] = 0;
  return open(directory, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// O_TMPFILE is refused with one of these where the filesystem or the kernel
// lacks it; a named temporary file stands in.
bool no_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// An unnamed file is given its name through /proc; without it, a named
// file is used from the start.
constexpr const char* OWN_DESCRIPTORS = "/proc/self/fd";

int open_unnamed(int directory) {
  if (access(OWN_DESCRIPTORS, X_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return file_calls.open(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, NEW_FILE_MODE);
}

// A name beside the file that no file has: ".NAME.XXXXXX", so that a stray
// one left by a power cut tells what it was, with NAME cut short where the
// whole would be longer than the directory's names may be.
constexpr int NAME_TRIES = 16;
constexpr unsigned NAME_SUFFIX = 1u << 24;  // six hex digits
constexpr std::size_t MARKS_AND_SUFFIX = 8;  // the dots and the six digits

void make_temporary_name(OpenFile& file) {
  static unsigned counter;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const unsigned suffix = (static_cast<unsigned>(now.tv_nsec) ^ static_cast<unsigned>(getpid()) * 7919u ^
                           ++counter * 104729u) % NAME_SUFFIX;
  long longest = fpathconf(file.directory, _PC_NAME_MAX);
  if (longest <= 0 || longest > NAME_MAX) longest = NAME_MAX;
  const std::size_t room = static_cast<std::size_t>(longest) - MARKS_AND_SUFFIX;
  const std::size_t kept = std::strlen(file.name) < room ? std::strlen(file.name) : room;
  std::snprintf(file.temporary, sizeof file.temporary, ".%.*s.%06x", static_cast<int>(kept), file.name, suffix);
}

int open_named(OpenFile& file) {
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    make_temporary_name(file);
    const int descriptor = file_calls.open(file.directory, file.temporary,
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NEW_FILE_MODE);
    if (descriptor >= 0) return descriptor;
    if (errno != EEXIST) break;
  }
  file.temporary[0] = 0;
  return fail(errno);
}

// Gives the unnamed file a temporary name beside the target, for the rename.
int name_unnamed(OpenFile& file) {
  char self[64];
  std::snprintf(self, sizeof self, "%s/%d", OWN_DESCRIPTORS, file.descriptor);
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    make_temporary_name(file);
    if (file_calls.link(self, file.directory, file.temporary) == 0) return 0;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  file.temporary[0] = 0;
  return fail(error);
}

void release(OpenFile& file) {
  if (file.descriptor >= 0) close(file.descriptor);
  if (file.writing && file.temporary[0]) unlinkat(file.directory, file.temporary, 0);
  if (file.writing && file.owns_directory) close(file.directory);
  file.in_use = false;
}

// Opens a file to write in the directory, to be put at name.
int open_for_writing(int directory, bool owns_directory, const char* name, bool replaces,
                     const struct stat& replaced) {
  const int handle = free_slot();
  if (handle < 0 || !copy_text(open_files[handle].name, sizeof open_files[handle].name, name)) {
    if (owns_directory) close(directory);
    return fail(handle < 0 ? EMFILE : ENAMETOOLONG);
  }
  OpenFile& file = open_files[handle];
  file.directory = directory;
  file.owns_directory = owns_directory;
  file.replaces = replaces;
  file.replaced = replaced;
  file.temporary[0] = 0;
  file.descriptor = open_unnamed(directory);
  if (file.descriptor < 0 && no_unnamed_files(errno)) file.descriptor = open_named(file);
  if (file.descriptor < 0) {
    const int error = errno;
    if (owns_directory) close(directory);
    return fail(error);
  }
  file.in_use = true;
  file.writing = true;
  return handle;
}

// The file takes the place of the target: owner and permission bits of the
// file it replaces, flushed to disk, named, closed (or kept open, locked,
// as the lock), renamed over the target. Gives 0 or the lock.
int put_in_place(OpenFile& file, bool locked) {
  if (file.replaces) {
    // Another owner is kept where we may set it; the bits come after, as a
    // change of owner can clear some.
    [[maybe_unused]] const int owner_kept = fchown(file.descriptor, file.replaced.st_uid, file.replaced.st_gid);
    if (fchmod(file.descriptor, file.replaced.st_mode & PERMISSION_BITS) != 0) return fail(errno);
  }
  if (file_calls.fsync(file.descriptor) != 0) return fail(errno);
  // Nobody else can know the new file yet, so the lock is had at once.
  if (locked && flock(file.descriptor, LOCK_EX | LOCK_NB) != 0) return fail(errno);
  if (!file.temporary[0] && name_unnamed(file) != 0) return -1;
  int lock = 0;
  if (locked) {
    lock = file.descriptor;
  } else {
    const int descriptor = file.descriptor;
    file.descriptor = -1;  // closed even when close reports a failure
    if (file_calls.close(descriptor) != 0) return fail(errno);
  }
  if (file_calls.rename(file.directory, file.temporary, file.name) != 0) return fail(errno);
  file.temporary[0] = 0;
  file.descriptor = -1;
  // The rename itself reaches the disk with the directory.
  const int directory = openat(file.directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    file_calls.fsync(directory);
    close(directory);
  }
  return lock;
}

int close_written(int handle, bool locked) {
  OpenFile* file = file_of(handle);
  if (!file || !file->writing) return fail(EBADF);
  const int result = put_in_place(*file, locked);
  release(*file);
  return result;
}

int open_reading(int directory, const char* name, int flags) {
  const int handle = free_slot();
  if (handle < 0) return fail(EMFILE);
  const int descriptor = file_calls.open(directory, name, O_RDONLY | OPEN_FLAGS | flags, 0);
  if (descriptor < 0) return fail(errno);
  struct stat status;
  int error = 0;
  if (fstat(descriptor, &status) != 0)
    error = errno;
  else if (!S_ISREG(status.st_mode))
    error = not_regular_error(status);
  if (error != 0) {
    close(descriptor);
    return fail(error);
  }
  OpenFile& file = open_files[handle];
  file.in_use = true;
  file.writing = false;
  file.descriptor = descriptor;
  file.buffer_start = file.buffer_end = 0;
  return handle;
}

bool same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

int file_open_read(const char* path) { return open_reading(AT_FDCWD, path, 0); }

int file_read(int handle, void* buffer, int count) {
  OpenFile* file = file_of(handle);
  if (!file || count < 0) return fail(EBADF);
  if (file->buffer_start == file->buffer_end) {
    ssize_t got;
    do {
      got = file_calls.read(file->descriptor, file->buffer, READ_BUFFER_SIZE);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return got < 0 ? fail(errno) : 0;
    file->buffer_start = 0;
    file->buffer_end = static_cast<std::size_t>(got);
  }
  std::size_t taken = file->buffer_end - file->buffer_start;
  if (taken > static_cast<std::size_t>(count)) taken = static_cast<std::size_t>(count);
  std::memcpy(buffer, file->buffer + file->buffer_start, taken);
  file->buffer_start += taken;
  return static_cast<int>(taken);
}

int file_read_all(int handle, void* buffer, int size) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  int count = 0;
  while (count < size) {
    const int got = file_read(handle, bytes + count, size - count);
    if (got < 0) return got;
    if (got == 0) break;
    count += got;
  }
  return count;
}

int file_check_writable(const char* path) {
  char target[PATH_MAX];
  bool exists = false;
  struct stat status;
  if (resolve_target(path, target, exists, status) != 0) return -1;
  if (exists && faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) return fail(errno);
  // The new file is made in the target's directory: an unnamed one shows
  // that it can be, and vanishes with the close.
  const char* name;
  const int directory = open_directory_of(target, name);
  if (directory < 0) return fail(errno);
  int result = 0;
  const int descriptor = open_unnamed(directory);
  if (descriptor >= 0) {
    close(descriptor);
  } else if (!no_unnamed_files(errno)) {
    result = fail(errno);
  } else if (faccessat(directory, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    result = fail(errno);
  }
  close(directory);
  return result;
}

int file_open_write(const char* path) {
  char target[PATH_MAX];
  bool exists = false;
  struct stat replaced;
  if (resolve_target(path, target, exists, replaced) != 0) return -1;
  const char* name;
  const int directory = open_directory_of(target, name);
  if (directory < 0) return fail(errno);
  return open_for_writing(directory, true, name, exists, replaced);
}

int file_write(int handle, const void* buffer, int count) {
  OpenFile* file = file_of(handle);
  if (!file || !file->writing || count < 0) return fail(EBADF);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  int written = 0;
  while (written < count) {
    const ssize_t put = file_calls.write(file->descriptor, bytes + written, static_cast<std::size_t>(count - written));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return fail(errno);
    if (put == 0) return fail(EIO);
    written += static_cast<int>(put);
  }
  return written;
}

int file_close(int handle) {
  OpenFile* file = file_of(handle);
  if (!file) return fail(EBADF);
  if (file->writing) return close_written(handle, false);
  const int result = file_calls.close(file->descriptor);
  const int error = errno;
  file->in_use = false;
  return result == 0 ? 0 : fail(error);
}

void file_abandon(int handle) {
  OpenFile* file = file_of(handle);
  if (file && file->writing) release(*file);
}

int file_open_read_in(int directory, const char* name) { return open_reading(directory, name, O_NOFOLLOW); }

int file_open_write_in(int directory, const char* name) {
  return open_for_writing(directory, false, name, false, {});
}

int file_close_locked(int handle) { return close_written(handle, true); }

int file_lock_in(int directory, const char* name, bool exclusive) {
  // The name may pass to a new file between the open and the lock, when
  // its holder writes it anew; then the new one is tried.
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    const int lock = openat(directory, name, O_RDONLY | O_NOFOLLOW | OPEN_FLAGS);
    if (lock < 0) return fail(errno);
    struct stat held, named;
    if (flock(lock, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      const int error = errno;
      close(lock);
      return fail(error);
    }
    if (fstat(lock, &held) == 0 && fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        same_file(held, named))
      return lock;
    close(lock);
  }
  return fail(EWOULDBLOCK);
}

void file_unlock(int lock) {
  if (lock >= 0) close(lock);
}

int file_remove_in(int directory, const char* name) { return unlinkat(directory, name, 0) == 0 ? 0 : fail(errno); }

std::vector<DirectoryEntry> regular_files_in(int directory) {
  std::vector<DirectoryEntry> entries;
  // A description of its own, so that reading it moves no shared offset.
  const int listed = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* names = listed >= 0 ? fdopendir(listed) : nullptr;
  if (!names) {
    if (listed >= 0) close(listed);
    fail(errno);
    return entries;
  }
  constexpr std::int64_t NS_PER_S = 1000000000;
  while (const dirent* entry = readdir(names)) {
    struct stat status;
    if (fstatat(directory, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) continue;
    entries.push_back({entry->d_name, status.st_mtim.tv_sec * NS_PER_S + status.st_mtim.tv_nsec});
  }
  closedir(names);
  return entries;
}

int file_error() { return last_error; }

std::string error_text(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace quillmere
