// Plain files, over POSIX. Bytes pass unchanged. A negative handle or count
// means failure, and file_error tells why.
//
// Only regular files are opened: a directory, a device or a FIFO fails at
// once and never makes the program wait. A file is written whole or not at
// all: the bytes go to a temporary file beside the path (an unnamed one
// where the filesystem has them, so that not even a kill leaves a stray
// file), and only a complete, flushed file is renamed over the path. Until
// then the path keeps what it held, and a save given up leaves nothing.
//
// A file is named in one of two ways. The game records are named by a path
// as the user typed it, where a link stands for the file it names. The
// program's own files are named by a plain name in a directory that the
// program opened and checked (state_directory.h): there no link is
// followed, and a file can be locked against the other running programs.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillmere {

int file_open_read(const char* path);
// Reads are buffered inside, so reading one byte at a time costs no system
// call per byte. Gives the count read, 0 at the end of the file.
int file_read(int handle, void* buffer, int count);
// Reads until the end of the file or until size bytes are in: the count, or
// negative on a read error. A count of size may mean that more was left.
int file_read_all(int handle, void* buffer, int size);

// Whether a file can be written at path, asked before anything is written;
// creates nothing. 0 when it can, else negative. A link to a regular file
// stands for the file it names; a link to nothing is refused.
int file_check_writable(const char* path);
// A new, empty file that file_close puts at path (in place of the file a
// link names). An existing file's permission bits carry over.
int file_open_write(const char* path);
// Writes all count bytes or fails.
int file_write(int handle, const void* buffer, int count);
// For a file opened for writing: flushes it to disk and puts it at its
// path. Negative when that failed, in which case the path keeps its old
// content and no temporary file is left.
int file_close(int handle);
// Gives up a file opened for writing: the path stays as it was.
void file_abandon(int handle);

// The program's own files, by name in a directory opened for them. A link
// at the name is never followed: opening it fails (ELOOP), and a file
// written there replaces the link itself.
int file_open_read_in(int directory, const char* name);
int file_open_write_in(int directory, const char* name);
// For a file opened by file_open_write_in: puts it in place as file_close
// does, flushed to disk with the directory, and keeps it locked (flock,
// exclusive) from before it takes the name until file_unlock, so that no
// other program finds it unlocked. Gives the lock, or negative as
// file_close.
int file_close_locked(int handle);
// Locks the file that has the name, shared or exclusive, without waiting:
// gives the lock, or negative, with EWOULDBLOCK when a running program (or
// another lock of this one) holds it. The lock holds the file that has the
// name when it returns, not one that the name left meanwhile.
int file_lock_in(int directory, const char* name, bool exclusive);
void file_unlock(int lock);
int file_remove_in(int directory, const char* name);

struct DirectoryEntry {
  std::string name;
  std::int64_t modified_ns;  // since the epoch
};
// The regular files of the directory, in no order; links and all that is
// no regular file left out.
std::vector<DirectoryEntry> regular_files_in(int directory);

// The system's error number of the last failure above.
int file_error();
// The system's words for an error, to read as part of a line: "permission
// denied".
std::string error_text(int error);

// The system calls under these, in one table so that tests can make any
// step fail. Names are taken in a directory, as the *at calls take them.
struct FileCalls {
  int (*open)(int directory, const char* name, int flags, mode_t mode);
  ssize_t (*read)(int descriptor, void* buffer, size_t count);
  ssize_t (*write)(int descriptor, const void* buffer, size_t count);
  int (*fsync)(int descriptor);
  int (*close)(int descriptor);
  // Gives the file that the path names (following a link there) a name.
  int (*link)(const char* path, int directory, const char* name);
  int (*rename)(int directory, const char* from, const char* to);
};
extern FileCalls file_calls;

}  // namespace quillmere
