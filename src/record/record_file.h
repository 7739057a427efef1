// The file a record command works on: its path asked on row 12 and checked
// or opened, and the report of each outcome: the moves saved or loaded, or
// a failure (two error beeps and "FILE ERROR" at the start of row 12, the
// rest of the row cleared), noted with its reason for whoever shows it.
#pragma once

namespace quillmere {

// Asks the question and takes the typed line as the path, kept for
// asked_path. Gives the result of try_path on it (a handle, or 0 for a
// check), or a negative value when the user pressed Esc or try_path failed
// (which is then reported).
int ask_path(const char* question, int (*try_path)(const char* path));
const char* asked_path();

// A failure with the system's reason for the last file operation.
void report_file_error();
void report_file_error(const char* reason);

void report_saved(int moves);
void report_loaded(int moves);

}  // namespace quillmere
