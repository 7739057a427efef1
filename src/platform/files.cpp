#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quillmere {

namespace {

int open_call(const char* path, int flags, mode_t mode) { return open(path, flags, mode); }
int link_call(const char* from, const char* to) {
  return linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

}  // namespace

FileCalls file_calls = {open_call, read, write, fsync, close, link_call, rename};

namespace {

// A command opens one file at a time; a few slots leave room to spare.
constexpr int MAX_OPEN_FILES = 4;
constexpr std::size_t READ_BUFFER_SIZE = 16384;
constexpr mode_t NEW_FILE_MODE = 0666;  // readable and writable, as the umask allows
constexpr mode_t PERMISSION_BITS = 07777;

struct OpenFile {
  bool in_use;
  int descriptor;
  bool writing;
  // For writing: where the file goes, and its temporary name while it has
  // one (empty while it is unnamed).
  char target[PATH_MAX];
  char temporary[PATH_MAX];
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

bool copy_path(char* out, const char* path) {
  if (std::strlen(path) >= PATH_MAX) return false;
  std::strcpy(out, path);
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
    return copy_path(target, path) ? 0 : fail(ENAMETOOLONG);
  }
  exists = true;
  if (S_ISLNK(status.st_mode)) {
    if (stat(path, &status) != 0) return fail(errno);
    if (!realpath(path, target)) return fail(errno);
  } else if (!copy_path(target, path)) {
    return fail(ENAMETOOLONG);
  }
  return S_ISREG(status.st_mode) ? 0 : fail(not_regular_error(status));
}

void directory_of(const char* target, char* directory) {
  const char* slash = std::strrchr(target, '/');
  if (!slash) {
    std::strcpy(directory, ".");
    return;
  }
  const std::size_t length = slash == target ? 1 : static_cast<std::size_t>(slash - target);
  std::memcpy(directory, target, length);
  directory[length] = 0;
}

// O_TMPFILE is refused with one of these where the filesystem or the kernel
// lacks it; a named temporary file stands in.
bool no_unnamed_files(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// An unnamed file is given its name through /proc; without it, a named
// file is used from the start.
constexpr const char* OWN_DESCRIPTORS = "/proc/self/fd";

int open_unnamed(const char* directory) {
  if (access(OWN_DESCRIPTORS, X_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return file_calls.open(directory, O_TMPFILE | O_WRONLY | O_CLOEXEC, NEW_FILE_MODE);
}

// A name beside the target that no file has: ".NAME.XXXXXX", so that a
// stray one left by a power cut tells what it was.
constexpr int NAME_TRIES = 16;
constexpr unsigned NAME_SUFFIX = 1u << 24;  // six hex digits

bool make_temporary_name(const char* target, char* name) {
  static unsigned counter;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const unsigned suffix = (static_cast<unsigned>(now.tv_nsec) ^ static_cast<unsigned>(getpid()) * 7919u ^
                           ++counter * 104729u) % NAME_SUFFIX;
  char directory[PATH_MAX];
  directory_of(target, directory);
  const char* slash = std::strrchr(target, '/');
  const char* base = slash ? slash + 1 : target;
  const int length = std::snprintf(name, PATH_MAX, "%s/.%s.%06x", directory, base, suffix);
  return length > 0 && length < PATH_MAX;
}

int open_named(OpenFile& file) {
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    if (!make_temporary_name(file.target, file.temporary)) return fail(ENAMETOOLONG);
    const int descriptor =
        file_calls.open(file.temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE);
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
    if (!make_temporary_name(file.target, file.temporary)) break;
    if (file_calls.link(self, file.temporary) == 0) return 0;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  file.temporary[0] = 0;
  return fail(error);
}

void release(OpenFile& file) {
  if (file.descriptor >= 0) close(file.descriptor);
  if (file.writing && file.temporary[0]) unlink(file.temporary);
  file.in_use = false;
}

// The file takes the place of the target: owner and permission bits of the
// file it replaces, flushed to disk, named, closed, renamed over the target.
int put_in_place(OpenFile& file) {
  if (file.replaces) {
    // Another owner is kept where we may set it; the bits come after, as a
    // change of owner can clear some.
    [[maybe_unused]] const int owner_kept = fchown(file.descriptor, file.replaced.st_uid, file.replaced.st_gid);
    if (fchmod(file.descriptor, file.replaced.st_mode & PERMISSION_BITS) != 0) return fail(errno);
  }
  if (file_calls.fsync(file.descriptor) != 0) return fail(errno);
  if (!file.temporary[0] && name_unnamed(file) != 0) return -1;
  const int descriptor = file.descriptor;
  file.descriptor = -1;  // closed even when close reports a failure
  if (file_calls.close(descriptor) != 0) return fail(errno);
  if (file_calls.rename(file.temporary, file.target) != 0) return fail(errno);
  file.temporary[0] = 0;
  // The rename itself reaches the disk with the directory.
  char directory[PATH_MAX];
  directory_of(file.target, directory);
  const int directory_descriptor = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_descriptor >= 0) {
    fsync(directory_descriptor);
    close(directory_descriptor);
  }
  return 0;
}

}  // namespace

int file_open_read(const char* path) {
  const int handle = free_slot();
  if (handle < 0) return fail(EMFILE);
  const int descriptor = file_calls.open(path, O_RDONLY | OPEN_FLAGS, 0);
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
  char directory[PATH_MAX];
  directory_of(target, directory);
  const int descriptor = open_unnamed(directory);
  if (descriptor >= 0) {
    close(descriptor);
    return 0;
  }
  if (!no_unnamed_files(errno)) return fail(errno);
  return faccessat(AT_FDCWD, directory, W_OK | X_OK, AT_EACCESS) == 0 ? 0 : fail(errno);
}

int file_open_write(const char* path) {
  const int handle = free_slot();
  if (handle < 0) return fail(EMFILE);
  OpenFile& file = open_files[handle];
  bool exists = false;
  if (resolve_target(path, file.target, exists, file.replaced) != 0) return -1;
  file.replaces = exists;
  file.temporary[0] = 0;
  char directory[PATH_MAX];
  directory_of(file.target, directory);
  file.descriptor = open_unnamed(directory);
  if (file.descriptor < 0) {
    if (!no_unnamed_files(errno)) return fail(errno);
    file.descriptor = open_named(file);
    if (file.descriptor < 0) return -1;
  }
  file.in_use = true;
  file.writing = true;
  return handle;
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
  if (file->writing) {
    const int result = put_in_place(*file);
    release(*file);
    return result;
  }
  const int result = file_calls.close(file->descriptor);
  const int error = errno;
  file->in_use = false;
  return result == 0 ? 0 : fail(error);
}

void file_abandon(int handle) {
  OpenFile* file = file_of(handle);
  if (file && file->writing) release(*file);
}

int file_error() { return last_error; }

}  // namespace quillmere
