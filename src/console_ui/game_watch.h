// A watcher of the game: whoever keeps the game outside the program (the
// terminal game's kept games) is told whenever the game stands still and
// may have changed: at each pass of the command loop, after a move or a
// command, before each key is read, after a setting, and before the
// computer takes a seat; and once more when the run ends or a new game
// begins in it.
#pragma once

namespace quillmere {

// ending: the run ends now, the last chance to keep the game.
void watch_game(void (*game_may_have_changed)(bool ending));  // nullptr: no watcher
void game_stands_still();                                     // tells the watcher, if any
void game_ends();

// Whoever keeps the game is also told when a new game is about to take the
// place of the one in play (Ctrl-N), before anything of it changes.
void watch_new_games(void (*new_game_begins)());  // nullptr: nobody
void new_game_begins();

}  // namespace quillmere
