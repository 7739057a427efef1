// A watcher of the game: whoever keeps the game outside the program (the
// terminal game's session file) is told whenever the game stands still and
// may have changed: at each pass of the command loop, after a move or a
// command, and before each key is read, after a setting.
#pragma once

namespace quillmere {

void watch_game(void (*game_may_have_changed)());  // nullptr: no watcher
void game_stands_still();                          // tells the watcher, if any

}  // namespace quillmere
