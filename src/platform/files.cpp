#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>

namespace quillmere {

namespace {

// A command opens one file at a time; a few slots leave room to spare.
constexpr int MAX_OPEN_FILES = 4;
constexpr std::size_t READ_BUFFER_SIZE = 16384;
constexpr mode_t NEW_FILE_MODE = 0666;  // readable and writable, as the umask allows

struct OpenFile {
  bool in_use;
  int descriptor;
  // Only for a file that file_open_write created: what file_abandon removes.
  bool created;
  dev_t device;
  ino_t inode;
  char path[PATH_MAX];
  unsigned char buffer[READ_BUFFER_SIZE];
  std::size_t buffer_start, buffer_end;
};

OpenFile open_files[MAX_OPEN_FILES];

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

// Keeps the descriptor when it is a regular file, else closes it.
bool keep_if_regular_file(int descriptor, struct stat& status) {
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return true;
  close(descriptor);
  return false;
}

int take_slot(int handle, int descriptor) {
  OpenFile& file = open_files[handle];
  file.in_use = true;
  file.descriptor = descriptor;
  file.created = false;
  file.buffer_start = file.buffer_end = 0;
  return handle;
}

// Opens an existing file for writing, or creates it when there is none, and
// tells which of the two happened. A file that appears between the two tries
// is opened on the second round. A link to a missing file fails both ways
// every time: it is refused rather than followed, since giving up the save
// could not tell what to remove.
constexpr int OPEN_ROUNDS = 2;

int open_or_create(const char* path, bool& created) {
  for (int round = 0; round < OPEN_ROUNDS; ++round) {
    const int existing = open(path, O_WRONLY | OPEN_FLAGS);
    if (existing >= 0 || errno != ENOENT) {
      created = false;
      return existing;
    }
    const int fresh = open(path, O_WRONLY | O_CREAT | O_EXCL | OPEN_FLAGS, NEW_FILE_MODE);
    if (fresh >= 0 || errno != EEXIST) {
      created = true;
      return fresh;
    }
  }
  return -1;
}

}  // namespace

int file_open_read(const char* path) {
  const int handle = free_slot();
  if (handle < 0) return -1;
  const int descriptor = open(path, O_RDONLY | OPEN_FLAGS);
  struct stat status;
  if (descriptor < 0 || !keep_if_regular_file(descriptor, status)) return -1;
  return take_slot(handle, descriptor);
}

int file_open_write(const char* path) {
  const int handle = free_slot();
  if (handle < 0 || std::strlen(path) >= PATH_MAX) return -1;
  bool created = false;
  const int descriptor = open_or_create(path, created);
  struct stat status;
  if (descriptor < 0 || !keep_if_regular_file(descriptor, status)) return -1;
  take_slot(handle, descriptor);
  OpenFile& file = open_files[handle];
  file.created = created;
  file.device = status.st_dev;
  file.inode = status.st_ino;
  std::strcpy(file.path, path);
  return handle;
}

int file_empty(int handle) {
  OpenFile* file = file_of(handle);
  if (!file || ftruncate(file->descriptor, 0) != 0) return -1;
  file->created = false;  // from now on the file holds what the save writes
  return 0;
}

int file_read(int handle, void* buffer, int count) {
  OpenFile* file = file_of(handle);
  if (!file || count < 0) return -1;
  if (file->buffer_start == file->buffer_end) {
    ssize_t got;
    do {
      got = read(file->descriptor, file->buffer, READ_BUFFER_SIZE);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return got < 0 ? -1 : 0;
    file->buffer_start = 0;
    file->buffer_end = static_cast<std::size_t>(got);
  }
  std::size_t taken = file->buffer_end - file->buffer_start;
  if (taken > static_cast<std::size_t>(count)) taken = static_cast<std::size_t>(count);
  std::memcpy(buffer, file->buffer + file->buffer_start, taken);
  file->buffer_start += taken;
  return static_cast<int>(taken);
}

int file_write(int handle, const void* buffer, int count) {
  OpenFile* file = file_of(handle);
  if (!file || count < 0) return -1;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  int written = 0;
  while (written < count) {
    const ssize_t put = write(file->descriptor, bytes + written, static_cast<std::size_t>(count - written));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return -1;
    written += static_cast<int>(put);
  }
  return written;
}

int file_close(int handle) {
  OpenFile* file = file_of(handle);
  if (!file) return -1;
  const int result = close(file->descriptor);
  file->in_use = false;
  return result == 0 ? 0 : -1;
}

void file_abandon(int handle) {
  OpenFile* file = file_of(handle);
  if (!file) return;
  // Remove only what this open created, and only if the path still names it.
  struct stat status;
  if (file->created && stat(file->path, &status) == 0 && status.st_dev == file->device &&
      status.st_ino == file->inode)
    unlink(file->path);
  close(file->descriptor);
  file->in_use = false;
}

}  // namespace quillmere
