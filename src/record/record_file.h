// The file a record command works on: its path asked on row 12 and checked
// or opened, and the outcome of the command: the moves saved or loaded, or
// a failure (two error beeps and "FILE ERROR" at the start of row 12, the
// rest of the row cleared) with its reason.
#pragma once

#include <cstdint>

namespace quillmere {

enum class FileResult : std::uint8_t { GIVEN_UP, SAVED, LOADED, FAILED };

// What a save or a load did, for the information line.
struct FileOutcome {
  FileResult result;
  int moves;           // saved or loaded
  const char* path;    // as typed; lasts until a path is asked again
  const char* reason;  // when FAILED: why, in lower case ("permission denied")
};

// Asks the question and takes the typed line as the path. Gives the result
// of try_path on it (a handle, or 0 for a check), or a negative value when
// the user pressed Esc (outcome GIVEN_UP) or try_path failed (a failure
// reported, outcome FAILED). The outcome names the path from then on.
int ask_path(const char* question, int (*try_path)(const char* path), FileOutcome& outcome);

// A failure reported, with the system's reason for the last file operation
// or the reason given.
FileOutcome file_failure(const char* path);
FileOutcome file_failure(const char* path, const char* reason);

}  // namespace quillmere
