// Plain files for the game records, over POSIX. Bytes pass unchanged. A
// negative handle or count means failure; nothing else is reported.
//
// Only regular files are opened: a directory, a device or a FIFO fails at
// once and never makes the program wait. Saving never destroys what it was
// not asked to replace: a file opened for writing keeps its content until
// file_empty, and a save given up before that leaves an existing file as it
// was and removes one that its own open created.
#pragma once

namespace quillmere {

int file_open_read(const char* path);
// Created when missing; an existing file keeps its content for now.
int file_open_write(const char* path);
// Drops the content of a file opened for writing, to write it anew.
int file_empty(int handle);
// Reads are buffered inside, so reading one byte at a time costs no system
// call per byte. Gives the count read, 0 at the end of the file.
int file_read(int handle, void* buffer, int count);
// Writes all count bytes or fails.
int file_write(int handle, const void* buffer, int count);
// Negative when the file could not be closed cleanly, in which case what was
// written may not have reached it.
int file_close(int handle);
// Closes a file opened for writing without having emptied it: an existing
// file stays as it was, a file created by this open is removed again.
void file_abandon(int handle);

}  // namespace quillmere
