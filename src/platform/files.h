// Plain files for the game records, over POSIX. Bytes pass unchanged. A
// negative handle or count means failure, and file_error tells why.
//
// Only regular files are opened: a directory, a device or a FIFO fails at
// once and never makes the program wait. A file is written whole or not at
// all: the bytes go to a temporary file beside the path (an unnamed one
// where the filesystem has them, so that not even a kill leaves a stray
// file), and only a complete, flushed file is renamed over the path. Until
// then the path keeps what it held, and a save given up leaves nothing.
#pragma once

#include <sys/types.h>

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

// The system's error number of the last failure above.
int file_error();

// The system calls under these, in one table so that tests can make any
// step fail.
struct FileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int descriptor, void* buffer, size_t count);
  ssize_t (*write)(int descriptor, const void* buffer, size_t count);
  int (*fsync)(int descriptor);
  int (*close)(int descriptor);
  int (*link)(const char* from, const char* to);  // follows a link at from
  int (*rename)(const char* from, const char* to);
};
extern FileCalls file_calls;

}  // namespace quillmere
