// Where the program keeps what must outlast a run: its directory under
// $XDG_STATE_HOME (an absolute path), else under ~/.local/state.
#pragma once

#include <cstddef>

namespace quillmere {

// Writes the path of the file name in the program's state directory to
// out. With create, makes the directories that are missing (readable by
// the user alone). False when there is no home to put it in, the path does
// not fit, or a directory could not be made.
bool state_file_path(const char* name, bool create, char* out, std::size_t size);

}  // namespace quillmere
