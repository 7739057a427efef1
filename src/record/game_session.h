// The terminal game's session file, "session" in the program's state
// directory: the game in play, written whole (as a record is) whenever it
// changed, so that leaving by Esc, a hang-up, a kill or a power cut leaves
// it on disk, and read back by quillmere --resume. Only the terminal game
// keeps one; other runs of the game never touch it.
#pragma once

#include <string>

namespace quillmere {

// From now on the game's state goes to the session file whenever it
// changed. Without a home for the state directory no file is kept.
void keep_session_file();

// For --resume: reads and checks the whole session file. Gives "" when it
// holds a game, which resume_session then sets up, else one line saying
// why not (the path, then what is wrong).
std::string read_session_file();

// After start_run: the game read by read_session_file, drawn.
void resume_session();

}  // namespace quillmere
