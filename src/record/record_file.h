// The file a record command works on: its path asked on row 12 and opened,
// and the report of a file that fails the command (two error beeps and
// "FILE ERROR" at the start of row 12, the rest of the row cleared).
#pragma once

namespace quillmere {

// Asks the question, takes the typed line as the path and opens it with
// open_file. Gives the handle, or a negative value when the user pressed
// Esc or the file did not open (which is then reported).
int open_asked_path(const char* question, int (*open_file)(const char* path));

void report_file_error();

}  // namespace quillmere
