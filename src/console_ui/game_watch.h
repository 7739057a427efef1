// The watchers of the game: whoever follows the game from outside the
// program (the terminal game's kept games, the room of a game played
// together) is told whenever the game stands still and may have changed:
// at each pass of the command loop, after a move or a command, before each
// key is read, after a setting, and before the computer takes a seat; and
// once more when the run ends. Never while the computer searches.
#pragma once

namespace quillmere {

// Adds a watcher, told after those added before it; one already watching is
// not added again. nullptr: no watcher any more.
void watch_game(void (*game_may_have_changed)(bool ending));
void game_stands_still();  // tells the watchers, if any
void game_ends();          // ending: the run ends now, the last chance to keep the game

}  // namespace quillmere
