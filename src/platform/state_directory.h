// Where the program keeps what must outlast a run: its directory under
// $XDG_STATE_HOME (an absolute path), else under ~/.local/state. It is
// opened once checked as the program's own: a directory, not a link, owned
// by the user that runs the program and writable by no one else, so that
// no other user can plant a file or a link in it. Its files are then named
// in it through the *_in calls of files.h.
#pragma once

#include <cstdint>
#include <string>

namespace quillmere {

enum class StateProblem : std::uint8_t {
  NONE,
  NO_HOME,         // neither XDG_STATE_HOME nor HOME is an absolute path
  MISSING,         // not there, and not to be made
  NOT_OWN,         // a link, no directory, or another user's
  OPEN_TO_OTHERS,  // writable by the group or by all
  SYSTEM,          // the system's error
};

struct StateDirectory {
  int descriptor = -1;  // for the *_in calls; negative when not opened
  std::string path;     // for messages; empty without a home
  StateProblem problem = StateProblem::NO_HOME;
  int error = 0;  // for SYSTEM
};

// Opens the state directory; with create, makes it and the directories on
// the way that are missing (readable by the user alone) first.
StateDirectory open_state_directory(bool create);
void close_state_directory(StateDirectory& directory);

// Whether the directory opened is gone from its path (removed since).
bool state_directory_removed(const StateDirectory& directory);

// A name for a new file of this process: the prefix, the local time to the
// second and the process id, as "game-20261213-102133-4711".
std::string new_state_file_name(const char* prefix);
// A file's time (nanoseconds since the epoch) as the local "2026-12-13 10:21".
std::string local_time_text(std::int64_t ns);

// Why it could not be opened, in a few words for a line: "no home
// directory", "PATH: not a directory of your own", "PATH: writable by
// others", "PATH: permission denied"; the words alone, without the path.
std::string state_problem_text(const StateDirectory& directory);
std::string state_problem_words(const StateDirectory& directory);

}  // namespace quillmere
